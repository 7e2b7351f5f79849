include(GoogleTest)
# korva_library(<name> SOURCES ... [DEPENDS ...])
#   A static library korva_<name> built from the given sources, with the shared
#   compile settings and precompiled header. DEPENDS lists other targets.
function(korva_library name)
  cmake_parse_arguments(K "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(korva_${name} STATIC ${K_SOURCES})
  target_link_libraries(korva_${name} PUBLIC korva_common ${K_DEPENDS})
  target_precompile_headers(korva_${name} REUSE_FROM korva_pch)
endfunction()

# korva_executable(<name> SOURCES ... [DEPENDS ...])
function(korva_executable name)
  cmake_parse_arguments(K "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  target_link_libraries(${name} PRIVATE korva_common ${K_DEPENDS})
  target_precompile_headers(${name} REUSE_FROM korva_pch)
endfunction()

# korva_test(<name> SOURCES ... [DEPENDS ...] [RESOURCE_LOCK name])
#   RESOURCE_LOCK keeps the tests of binaries sharing that name from running at once.
#   One GoogleTest binary per source folder; its tests are listed when CTest runs.
function(korva_test name)
  cmake_parse_arguments(K "" "RESOURCE_LOCK" "SOURCES;DEPENDS" ${ARGN})
  add_executable(test_${name} ${K_SOURCES})
  target_link_libraries(test_${name} PRIVATE korva_common korva_testsupport ${K_DEPENDS} GTest::gtest GTest::gmock)
  target_precompile_headers(test_${name} REUSE_FROM korva_pch)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KORVA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
               RESOURCE_LOCK "${K_RESOURCE_LOCK}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# korva_folder_library([DEPENDS ...])
#   The library of the current source folder: every .cpp and .h in it (not in
#   sub-folders), named korva_ + the folder's path with '/' turned into '_'.
#   Qt resource files (.qrc) of the folder are compiled in too.
function(korva_folder_library)
  cmake_parse_arguments(K "" "" "DEPENDS" ${ARGN})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name ${rel})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  korva_library(${name} SOURCES ${sources} DEPENDS ${K_DEPENDS})
endfunction()
