/*
 * Formats debug lines and hands them to the system debugger. The variadic functions only wrap
 * their arguments for the va_list ones. The wide path cuts the text at a given bound, while the
 * 8-bit path measures first and allocates to fit; both return FALSE without a format or memory.
 */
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
  va_list sizing;
  // Measuring uses up its argument list, so it works on a copy and leaves args intact for the
  // second formatting pass.
  va_copy(sizing, args);
  const int length = std::vsnprintf(nullptr, 0, format, sizing);
  va_end(sizing);
  if (length < 0) return FALSE;
  const size_t size = static_cast<size_t>(length) + 1;
  std::unique_ptr<char[]> text(new (std::nothrow) char[size]);
  if (!text) return FALSE;
  std::vsnprintf(text.get(), size, format, args);
  OutputDebugStringA(text.get());
  return TRUE;
}
