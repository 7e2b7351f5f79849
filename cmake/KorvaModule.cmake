include(GoogleTest)

# Build speed: every library and program is a unity build (its .cpp files compiled in
# batches of KORVA_UNITY_BATCH, which keeps one compile within about a GiB), and reuses one
# of two precompiled headers: korva_pch_core (the standard library, QtCore, QtSql) or, for
# the libraries of windows and forms (WIDGETS), korva_pch_widgets (also QtGui, QtWidgets).
# A file that cannot share a batch sets SKIP_UNITY_BUILD_INCLUSION on itself.
option(KORVA_UNITY "Unity builds" ON)
set(KORVA_UNITY_BATCH 8 CACHE STRING "Source files per unity unit")

# korva_use_build_settings(<target> <WIDGETS:TRUE|FALSE>)
function(korva_use_build_settings target widgets)
  if(widgets)
    target_precompile_headers(${target} REUSE_FROM korva_pch_widgets)
    set_target_properties(${target} PROPERTIES KORVA_WIDGETS TRUE)
  else()
    target_precompile_headers(${target} REUSE_FROM korva_pch_core)
  endif()
  if(KORVA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KORVA_UNITY_BATCH})
  endif()
endfunction()

# True in <out> when WIDGETS was asked for or one of the korva_ targets in the list is a
# widgets library (a program or test of a form library compiles against forms too).
function(korva_wants_widgets out asked)
  set(result ${asked})
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep})
      get_target_property(w ${dep} KORVA_WIDGETS)
      if(w)
        set(result TRUE)
      endif()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# korva_library(<name> [WIDGETS] SOURCES ... [DEPENDS ...])
#   A static library korva_<name> built from the given sources, with the shared
#   compile settings and precompiled header. DEPENDS lists other targets. WIDGETS: the
#   library holds windows or forms and uses the precompiled header with QtWidgets.
function(korva_library name)
  cmake_parse_arguments(K "WIDGETS" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(korva_${name} STATIC ${K_SOURCES})
  target_link_libraries(korva_${name} PUBLIC korva_common ${K_DEPENDS})
  korva_use_build_settings(korva_${name} ${K_WIDGETS})
endfunction()

# korva_executable(<name> [WIDGETS] SOURCES ... [DEPENDS ...])
function(korva_executable name)
  cmake_parse_arguments(K "WIDGETS" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  target_link_libraries(${name} PRIVATE korva_common ${K_DEPENDS})
  korva_wants_widgets(widgets "${K_WIDGETS}" ${K_DEPENDS})
  korva_use_build_settings(${name} ${widgets})
endfunction()

# korva_test_code(<target>)
#   The tests' own code (fixtures, assertions) is compiled at -Og: a unit of tests takes about
#   half the time it takes at -O2 (35 s against 64 s for a batch of registrations tests), while
#   the libraries they exercise stay as the program has them. -Og keeps __OPTIMIZE__ defined,
#   so the -O2 precompiled headers still serve.
function(korva_test_code target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Og>)
endfunction()

# korva_test(<name> [WIDGETS] SOURCES ... [DEPENDS ...] [RESOURCE_LOCK name])
#   RESOURCE_LOCK keeps the tests of binaries sharing that name from running at once.
#   One GoogleTest binary per source folder; its tests are listed when CTest runs.
function(korva_test name)
  cmake_parse_arguments(K "WIDGETS" "RESOURCE_LOCK" "SOURCES;DEPENDS" ${ARGN})
  add_executable(test_${name} ${K_SOURCES})
  target_link_libraries(test_${name} PRIVATE korva_common korva_testsupport ${K_DEPENDS} GTest::gtest GTest::gmock)
  korva_wants_widgets(widgets "${K_WIDGETS}" ${K_DEPENDS})
  korva_use_build_settings(test_${name} ${widgets})
  korva_test_code(test_${name})
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KORVA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
               RESOURCE_LOCK "${K_RESOURCE_LOCK}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# korva_folder_library([WIDGETS] [DEPENDS ...])
#   The library of the current source folder: every .cpp and .h in it (not in
#   sub-folders), named korva_ + the folder's path with '/' turned into '_'.
#   Qt resource files (.qrc) of the folder are compiled in too.
function(korva_folder_library)
  cmake_parse_arguments(K "WIDGETS" "" "DEPENDS" ${ARGN})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name ${rel})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(widgets)
  if(K_WIDGETS)
    set(widgets WIDGETS)
  endif()
  korva_library(${name} ${widgets} SOURCES ${sources} DEPENDS ${K_DEPENDS})
endfunction()
