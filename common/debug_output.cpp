#include "common/debug_output.h"

#include <cstdio>
#include <memory>
#include <new>

#include "platform/win/debug.h"
#include "platform/win/format.h"

const int g_iDebugLevel = 1;

bool DbgLevelAllows(int messageLevel) { return g_iDebugLevel <= messageLevel; }

BOOL DbgOutW(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  BOOL sent = DbgOutVW(DBG_MAX_WIDE_TEXT, format, args);
  va_end(args);
  return sent;
}

BOOL DbgOutVW(size_t maxLength, LPCWSTR format, va_list args) {
  if (format == nullptr || maxLength == 0) return FALSE;
  std::unique_ptr<WCHAR[]> text(new (std::nothrow) WCHAR[maxLength + 1]);
  if (!text) return FALSE;
  // A cut text is not terminated by the formatter.
  _vsnwprintf(text.get(), maxLength, format, args);
  text[maxLength] = u'\0';
  OutputDebugStringW(text.get());
  return TRUE;
}

BOOL DbgOutA(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  BOOL sent = DbgOutVA(format, args);
  va_end(args);
  return sent;
}

BOOL DbgOutVA(LPCSTR format, va_list args) {
  if (format == nullptr) return FALSE;
  for (size_t capacity = 1024;; capacity *= 2) {
    std::unique_ptr<char[]> text(new (std::nothrow) char[capacity + 1]);
    if (!text) return FALSE;
    va_list attempt;
    va_copy(attempt, args);
    int length = std::vsnprintf(text.get(), capacity + 1, format, attempt);
    va_end(attempt);
    if (length < 0) return FALSE;
    if (static_cast<size_t>(length) <= capacity) {
      OutputDebugStringA(text.get());
      return TRUE;
    }
  }
}
