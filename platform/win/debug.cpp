/*
 * Passes debug text to the captures that exist at the moment and, on request, to stderr. A capture
 * is registered from its construction to its destruction. One mutex covers the list and the
 * captured lines, so captures see texts from several threads in the same order.
 */
#include "platform/win/debug.h"

#include "platform/win/sim/debug_capture.h"
#include "platform/win/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Built at first use, so it is ready even for text sent during static initialisation.
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

std::vector<DebugCapture*>& Captures() {
  static std::vector<DebugCapture*> captures;
  return captures;
}

bool EchoToStderr() {
  const char* v = std::getenv("D47_DEBUG_OUTPUT");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

}  // namespace

void SendDebugText(const std::string& text) {
  std::lock_guard lock(SinkMutex());
  for (DebugCapture* capture : Captures()) capture->Add(text);
  if (EchoToStderr()) std::fputs(text.c_str(), stderr);
}

DebugCapture::DebugCapture() {
  std::lock_guard lock(SinkMutex());
  Captures().push_back(this);
}

DebugCapture::~DebugCapture() {
  std::lock_guard lock(SinkMutex());
  std::erase(Captures(), this);
}

std::vector<std::string> DebugCapture::Lines() const {
  std::lock_guard lock(SinkMutex());
  return lines_;
}

// Takes no lock, because SendDebugText already holds SinkMutex, which the same thread cannot take
// twice.
void DebugCapture::Add(const std::string& text) { lines_.push_back(text); }

void OutputDebugStringW(LPCWSTR text) { SendDebugText(Utf16ToUtf8(WideView(text))); }

void OutputDebugStringA(LPCSTR text) { SendDebugText(std::string(NarrowView(text))); }
