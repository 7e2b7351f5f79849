korva_executable(bench_nfe_assinatura SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_nfe_assinatura.cpp DEPENDS korva_nfe_transmission)
target_compile_definitions(bench_nfe_assinatura PRIVATE KORVA_SOURCE_DIR_BENCH="${CMAKE_SOURCE_DIR}")
# It reads the notes bench_nfe_xml writes (and runs it when they are missing).
add_dependencies(bench_nfe_assinatura bench_nfe_xml)
# Its floor calls libxml2 and xmlsec1 directly.
target_link_libraries(bench_nfe_assinatura PRIVATE PkgConfig::XMLSEC PkgConfig::LIBXML2)
