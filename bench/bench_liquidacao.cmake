korva_executable(bench_liquidacao SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_liquidacao.cpp DEPENDS korva_data korva_data_upgrade)
