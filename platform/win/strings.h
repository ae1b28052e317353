// UTF-16 string functions of the platform and the code-page conversions.
// The ANSI and OEM code pages are UTF-8 on this platform.
#pragma once

#include "platform/win/types.h"

#include <algorithm>
#include <string>
#include <string_view>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_UTF8 = 65001;

int lstrlenW(LPCWSTR s);
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src);
// Copies at most n - 1 units and always terminates (when n > 0).
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int n);
LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
int lstrlenA(LPCSTR s);
int lstrcmpiA(LPCSTR a, LPCSTR b);

// count -1 means "up to and including the terminator"; a zero output size
// asks for the size needed.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcBytes, LPWSTR dst, int dstUnits);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcUnits, LPSTR dst, int dstBytes,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);

// Invalid sequences and lone surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// The same, losing nothing of a text in another encoding: each byte that is
// not part of a UTF-8 character becomes the lone surrogate U+DC80-U+DCFF of
// its value, and such a unit is written back as that byte, so that bytes read
// this way are written back as they were and two texts that differ in such
// bytes stay two texts.
std::u16string Utf8ToUtf16KeepingBytes(std::string_view text);
std::string Utf16ToUtf8KeepingBytes(std::u16string_view text);

// A null pointer reads as the empty string.
std::u16string_view WideView(LPCWSTR s);
std::string_view NarrowView(LPCSTR s);

// Case-insensitive comparison as the platform's file system and profile
// functions do it: each unit is folded to upper case (Latin, Greek, Cyrillic).
char16_t FoldCase(char16_t c);
int CompareNoCase(std::u16string_view a, std::u16string_view b);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::u16string ToUpperCase(std::u16string_view s);

// Copies text into a buffer of capacity units (at least one), cut to
// capacity - 1 units and terminated; true when all of it fit.
template <class Char>
bool CopyTerminated(std::basic_string_view<Char> text, Char* dest, size_t capacity) {
  const size_t count = std::min(text.size(), capacity - 1);
  std::copy_n(text.begin(), count, dest);
  dest[count] = 0;
  return count == text.size();
}
