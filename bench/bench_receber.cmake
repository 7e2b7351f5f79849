korva_executable(bench_receber SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_receber.cpp DEPENDS korva_finance korva_data)
