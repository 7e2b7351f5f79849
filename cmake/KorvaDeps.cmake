# Third-party libraries, all from Debian packages (see scripts/install-deps.sh).
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Sql PrintSupport Concurrent Network)
find_package(PkgConfig REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(GTest REQUIRED)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(XMLSEC REQUIRED IMPORTED_TARGET xmlsec1-openssl)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
pkg_check_modules(MARIADB REQUIRED IMPORTED_TARGET libmariadb)

find_library(FBCLIENT_LIBRARY NAMES fbclient REQUIRED)
find_path(FBCLIENT_INCLUDE_DIR ibase.h REQUIRED)
add_library(korva_fbclient INTERFACE)
target_link_libraries(korva_fbclient INTERFACE ${FBCLIENT_LIBRARY})
target_include_directories(korva_fbclient INTERFACE ${FBCLIENT_INCLUDE_DIR})

find_library(ZINT_LIBRARY NAMES zint REQUIRED)
find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
add_library(korva_zint INTERFACE)
target_link_libraries(korva_zint INTERFACE ${ZINT_LIBRARY})
target_include_directories(korva_zint INTERFACE ${ZINT_INCLUDE_DIR})

# One set of compile settings for every target, so that all of them can share the
# precompiled headers (see KorvaModule.cmake).
add_library(korva_common INTERFACE)
target_include_directories(korva_common INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(korva_common INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Concurrent Qt6::Network)
target_compile_options(korva_common INTERFACE -Wall -Wextra -Wno-unused-parameter)

foreach(kind core widgets)
  add_library(korva_pch_${kind} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_anchor.cpp)
  target_link_libraries(korva_pch_${kind} PUBLIC korva_common)
  # Named through the include path, not by its absolute path, so that the generated header is
  # the same in every checkout and a compiler cache shared by several checkouts hits.
  target_precompile_headers(korva_pch_${kind} PRIVATE <cmake/korva_pch_${kind}.h>)
endforeach()
