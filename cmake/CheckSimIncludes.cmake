# Fails, naming file and line, when a deliverable's code includes a header of
# a platform facet's sim/ folder: the deliverables change the simulated
# machine only through calls the real platform has. Tools, tests and
# benchmarks may include them.
#   cmake -DSOURCE_DIR=<repository> -P CheckSimIncludes.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(product_dirs common drv2k drv2kui wlan status ipfinder setup)
set(found 0)
foreach(dir ${product_dirs})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.hpp ${SOURCE_DIR}/${dir}/*.c
       ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.in)
  foreach(source ${sources})
    # One list element a line: semicolons and brackets would otherwise split
    # or join list elements, and the line numbers would drift.
    file(READ ${source} text)
    foreach(special ";" "[" "]" "\\")
      string(REPLACE "${special}" "_" text "${text}")
    endforeach()
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/sim/[^\">]*)[\">]")
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
        message("${shown}:${number}: includes the simulation-only header ${CMAKE_MATCH_1}")
        math(EXPR found "${found} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(found GREATER 0)
  message(FATAL_ERROR "${found} include(s) of simulation-only headers in the deliverables' code")
endif()
