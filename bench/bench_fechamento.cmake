korva_executable(bench_fechamento SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_fechamento.cpp DEPENDS korva_finance korva_data)
