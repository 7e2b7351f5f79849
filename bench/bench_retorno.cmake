korva_executable(bench_retorno SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_retorno.cpp DEPENDS korva_bankslips_banks)
