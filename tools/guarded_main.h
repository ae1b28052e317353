// The programs of tools/ end an exception that reaches their main with one
// line naming it and exit status 1, never with an abort.
#pragma once

#include <exception>
#include <iostream>

template <class Run>
int RunGuarded(const char* program, Run run) {
  try {
    return run();
  } catch (const std::exception& error) {
    std::cerr << program << ": " << error.what() << '\n';
  } catch (...) {
    std::cerr << program << ": an unexpected error ended the program\n";
  }
  return 1;
}
