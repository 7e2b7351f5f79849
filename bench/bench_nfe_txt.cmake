korva_executable(bench_nfe_txt SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_nfe_txt.cpp DEPENDS korva_fiscal_txt)
