// The programs of tools/ end an exception that reaches their main with one
// line naming it and exit status 1, never with an abort; and, like every
// program of the package, they meet a file-size limit as a write error.
#pragma once

#include <exception>
#include <iostream>

#include "platform/win/sim/file_size_signal.h"

template <class Run>
int RunGuarded(const char* program, Run run) {
  IgnoreFileSizeSignal();
  try {
    return run();
  } catch (const std::exception& error) {
    std::cerr << program << ": " << error.what() << '\n';
  } catch (...) {
    std::cerr << program << ": an unexpected error ended the program\n";
  }
  return 1;
}
