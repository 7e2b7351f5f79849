korva_executable(bench_taxmodel SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_taxmodel.cpp DEPENDS korva_sales)
