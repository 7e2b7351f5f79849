korva_executable(bench_caixa SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_caixa.cpp DEPENDS korva_data)
