korva_executable(bench_balanco_fechamento SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_balanco_fechamento.cpp
                 DEPENDS korva_data korva_data_upgrade)
