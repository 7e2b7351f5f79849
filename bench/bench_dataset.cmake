korva_executable(bench_dataset SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_dataset.cpp DEPENDS korva_data)
