// Starting a program through the shell. Every start is recorded; a program
// that is about to end may ask for the start to take over its process
// instead (exec), which is how a tool restarts itself here.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

constexpr int SW_SHOWNORMAL_START = 1;

struct StartedProcess {
  std::u16string verb;
  std::u16string file;
  std::u16string parameters;
  std::u16string directory;
  int show = 0;
};

enum class ProcessStartMode {
  Record,   // the start is recorded and succeeds when the file exists
  Replace,  // the file's program replaces this process (nothing returns on success)
};
void SetProcessStartMode(ProcessStartMode mode);
const std::vector<StartedProcess>& StartedProcesses();

// Answers a value above 32 on success, else 2 (file not found) or 31 (the
// program could not be started).
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        INT show);
