korva_executable(bench_nfe_xml SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_nfe_xml.cpp DEPENDS korva_nfe_model PkgConfig::LIBXML2)
