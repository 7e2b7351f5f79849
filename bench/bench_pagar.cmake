korva_executable(bench_pagar SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_pagar.cpp DEPENDS korva_finance korva_data)
