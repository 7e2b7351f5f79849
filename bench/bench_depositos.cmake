korva_executable(bench_depositos SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_depositos.cpp DEPENDS korva_finance korva_data)
