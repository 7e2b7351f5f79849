korva_executable(bench_giro SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_giro.cpp DEPENDS korva_data korva_data_upgrade korva_reports korva_fbclient)
