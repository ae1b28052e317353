# Deliverables keep the Windows file names the installer and the loaders use
# (D4710LW_DRV.dll, Setup.exe, ...), even though they are ELF files here.

# A plug-in or library loaded by file name: only the names listed after
# EXPORTS leave the library. A version script enforces it, since symbols that
# the standard library's headers instantiate would otherwise be exported too.
function(d47_add_dll target output_name)
  cmake_parse_arguments(D "" "" "EXPORTS" ${ARGN})
  add_library(${target} SHARED ${D_UNPARSED_ARGUMENTS})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ".dll" OUTPUT_NAME ${output_name}
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  if(D_EXPORTS)
    list(JOIN D_EXPORTS ";\n    " names)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
    file(GENERATE OUTPUT ${script} CONTENT "{\n  global:\n    ${names};\n  local:\n    *;\n};\n")
    target_link_options(${target} PRIVATE -Wl,--version-script=${script})
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${script})
  endif()
endfunction()

function(d47_add_exe target output_name)
  add_executable(${target} ${ARGN})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output_name} SUFFIX ".exe")
endfunction()

# A facet of the platform stand-in: one shared library, so that every plug-in
# and program in a process sees one machine, as with the system's own DLLs.
function(d47_add_platform_lib target)
  add_library(${target} SHARED ${ARGN})
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

# A GoogleTest suite; each test case becomes its own ctest entry.
# BUILD names the build of the plug-ins whose table the suite links (0 USB,
# 1 network), for suites that run against both.
function(d47_add_test target)
  cmake_parse_arguments(T "" "BUILD" "SOURCES;LIBS" ${ARGN})
  if(NOT T_BUILD)
    set(T_BUILD 0)
  endif()
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Where the built deliverables and the sources lie, for suites that load a
  # module by file name or read a fixture.
  target_compile_definitions(${target} PRIVATE
    D47_SOURCE_DIR="${CMAKE_SOURCE_DIR}" D47_BUILD_BIN_DIR="${CMAKE_BINARY_DIR}/bin" D47_TESTED_BUILD=${T_BUILD})
  set(suffix "")
  if(T_BUILD EQUAL 1)
    set(suffix "/network")
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_SUFFIX "${suffix}"
    PROPERTIES ENVIRONMENT "D47_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

# A facet of the stand-in from every source in its folder: a shared library
# when it has sources, headers only otherwise.
function(d47_platform_facet facet)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    d47_add_platform_lib(platform_${facet} ${sources})
    target_link_libraries(platform_${facet} PUBLIC ${ARGN})
  else()
    add_library(platform_${facet} INTERFACE)
    target_link_libraries(platform_${facet} INTERFACE ${ARGN})
  endif()
endfunction()

# Every test source of a folder becomes its own suite, so that one suite's
# trouble never hides another's results. The suites named in BOTH_BUILDS
# (whose behaviour differs between the builds) run a second time against the
# network build's table, as <suite>_network; LIBS name the USB build's.
function(d47_test_folder)
  cmake_parse_arguments(F "" "" "LIBS;BOTH_BUILDS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  list(TRANSFORM F_LIBS REPLACE "^drv2k_build_usb$" drv2k_build_network OUTPUT_VARIABLE network_libs)
  foreach(test ${tests})
    get_filename_component(name ${test} NAME_WE)
    d47_add_test(${folder}_${name} SOURCES ${test} ${helpers} LIBS ${F_LIBS})
    if(name IN_LIST F_BOTH_BUILDS)
      d47_add_test(${folder}_${name}_network SOURCES ${test} ${helpers} LIBS ${network_libs} BUILD 1)
    endif()
  endforeach()
endfunction()

# What a build of a plug-in changes is one table (build_<name>.cpp); each
# build's .dll is the plug-in's objects with its own table, exporting only
# the two COM entry points.
function(d47_build_table target source)
  add_library(${target} OBJECT ${source})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden)
endfunction()

function(d47_plugin_dll target objects table)
  d47_add_dll(${target} ${target} $<TARGET_OBJECTS:${objects}> $<TARGET_OBJECTS:${table}>
    EXPORTS DllGetClassObject DllCanUnloadNow)
  target_link_libraries(${target} PRIVATE ${objects})
endfunction()
