// Debug output. Every text sent goes to one process-wide sink; a test
// captures it with DebugCapture. With D47_DEBUG_OUTPUT=1 in the environment
// the text is also echoed to stderr.
#pragma once

#include "platform/win/types.h"

#include <string>
#include <vector>

void OutputDebugStringW(LPCWSTR text);
void OutputDebugStringA(LPCSTR text);

// Collects, while it lives, every text sent (one entry per call, as UTF-8,
// exactly as sent). Captures may nest; each sees everything sent meanwhile.
class DebugCapture {
 public:
  DebugCapture();
  ~DebugCapture();
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  std::vector<std::string> Lines() const;

 private:
  friend void SendDebugText(const std::string& text);
  void Add(const std::string& text);

  std::vector<std::string> lines_;
};
