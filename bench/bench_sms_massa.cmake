korva_executable(bench_sms_massa WIDGETS SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_sms_massa.cpp DEPENDS korva_messaging korva_data korva_data_upgrade CURL::libcurl)
