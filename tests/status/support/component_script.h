// What the scripted status component answers and what it was asked. The
// script lives in the test program; the scripted component library (built
// in two versions, see CMakeLists.txt) calls back into it.
#pragma once

#include "platform/clr/assembly.h"

#include <string>
#include <vector>

struct ComponentCall {
  std::string method;
  clr::Binding binding;
  // Strings quoted, null strings as null, numbers in decimal.
  std::vector<std::string> arguments;

  bool operator==(const ComponentCall&) const = default;
};

struct ComponentScript {
  bool boolResult = false;
  clr::Int32 intResult = 0;
  clr::String stringResult;
  bool raises = false;  // every method raises clr::Exception

  int objectsMade = 0;
  std::vector<ComponentCall> calls;
};

// Defined in the test program and exported from it.
ComponentScript& TheComponentScript();
