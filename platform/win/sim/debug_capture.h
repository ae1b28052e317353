// What tests see of the debug output sink of debug.h.
#pragma once

#include <string>
#include <vector>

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
