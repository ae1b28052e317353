// The names a built module exports, as the dynamic loader sees them.
#pragma once

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

// Reads nm's default format, where a defined symbol's line holds address, type and name.
inline std::set<std::string> DefinedDynamicSymbols(const std::filesystem::path& file) {
  std::set<std::string> names;
  std::string command = "nm -D --defined-only '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return names;
  char line[512];
  while (fgets(line, sizeof line, pipe) != nullptr) {
    std::istringstream fields(line);
    std::string address, type, name;
    // A line with fewer than three fields adds nothing; an empty set can also mean that nm failed.
    if (fields >> address >> type >> name) names.insert(name);
  }
  pclose(pipe);
  return names;
}
