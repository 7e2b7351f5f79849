korva_executable(bench_report SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_report.cpp DEPENDS korva_platform_report)
