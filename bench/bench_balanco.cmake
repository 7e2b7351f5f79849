korva_executable(bench_balanco SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_balanco.cpp DEPENDS korva_data)
