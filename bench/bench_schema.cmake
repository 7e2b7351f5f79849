korva_executable(bench_schema SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_schema.cpp DEPENDS korva_data_upgrade korva_fbclient)
