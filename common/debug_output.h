// The plug-ins' debug output: formatted lines sent to the system debugger,
// gated by a process-wide debug level.
#pragma once

#include <cstdarg>

#include "platform/win/types.h"

// Message levels: traces and warnings. A message is sent when the debug
// level is at most its level.
constexpr int DBG_VERBOSE = 1;
constexpr int DBG_WARNING = 3;

// The plug-in's debug level; 1 in every build, so every message is sent.
extern const int g_iDebugLevel;

// The level test that callers make before they format a message.
bool DbgLevelAllows(int messageLevel);

// Line prefixes, as literals so that they join the format literal.
#define DLLTEXT(s) u"OEMUNI:  " s
#define ERRORTEXT(s) u"ERROR OEMUNI:  " s
#define UITEXT(s) u"UI:  " s
#define UIERRORTEXT(s) u"ERROR UI:  " s

// Longest UTF-16 debug text; longer text is cut.
constexpr size_t DBG_MAX_WIDE_TEXT = 260;

// Format with the platform's wide conversions and send with
// OutputDebugStringW; the text is cut to maxLength characters.
BOOL DbgOutW(LPCWSTR format, ...);
BOOL DbgOutVW(size_t maxLength, LPCWSTR format, va_list args);

// Format an 8-bit text of any length and send it with OutputDebugStringA.
BOOL DbgOutA(LPCSTR format, ...) __attribute__((format(printf, 1, 2)));
BOOL DbgOutVA(LPCSTR format, va_list args) __attribute__((format(printf, 1, 0)));

// A message of the given level, sent only when the level test passes.
#define DBGMSG(level, ...)                           \
  do {                                               \
    if (DbgLevelAllows(level)) DbgOutW(__VA_ARGS__); \
  } while (0)
