# Deliverables keep the Windows file names the installer and the loaders use
# (D4710LW_DRV.dll, Setup.exe, ...), even though they are ELF files here.

# A plug-in or library loaded by file name: only the symbols marked for export
# leave the library.
function(d47_add_dll target output_name)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ".dll" OUTPUT_NAME ${output_name}
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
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
function(d47_add_test target)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "D47_BIN_DIR=${CMAKE_BINARY_DIR}/bin;D47_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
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
# trouble never hides another's results.
function(d47_test_folder)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(test ${tests})
    get_filename_component(name ${test} NAME_WE)
    d47_add_test(${folder}_${name} SOURCES ${test} ${helpers} LIBS ${F_LIBS})
  endforeach()
endfunction()
