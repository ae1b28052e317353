// What the scripted bridge answers and what it was asked. The script lives
// in the test program; the scripted bridge libraries call back into it.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/win/errors.h"

struct BridgeScript {
  // Answers per export, used up in order; 0 once none are left.
  std::map<std::string, std::deque<int>> answers;
  std::vector<std::string> calls;
  // The last error a failed call (an answer below 0) leaves, as the bridge
  // leaves it for a status component that failed or cannot be loaded.
  DWORD failureError = ERROR_UNHANDLED_EXCEPTION;
};

// Defined in the test program and exported from it.
BridgeScript& TheBridgeScript();
int ScriptedBridgeAnswer(const std::string& exportName);
