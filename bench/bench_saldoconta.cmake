korva_executable(bench_saldoconta SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_saldoconta.cpp DEPENDS korva_data)
