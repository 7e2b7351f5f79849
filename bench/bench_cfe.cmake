korva_executable(bench_cfe SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_cfe.cpp DEPENDS korva_sat PkgConfig::LIBXML2)
