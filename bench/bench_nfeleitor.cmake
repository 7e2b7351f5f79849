korva_executable(bench_nfeleitor SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_nfeleitor.cpp DEPENDS korva_nfe_model PkgConfig::LIBXML2)
