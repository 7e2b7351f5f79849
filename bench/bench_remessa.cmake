korva_executable(bench_remessa SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_remessa.cpp DEPENDS korva_bankslips)
