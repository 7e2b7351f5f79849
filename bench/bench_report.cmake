korva_executable(bench_report SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_report.cpp DEPENDS korva_platform_report)
