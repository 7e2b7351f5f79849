korva_executable(bench_extrato SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_extrato.cpp DEPENDS korva_finance korva_reports korva_data)
