// printf-style formatting with the platform's meaning of the conversions:
// in the wide functions %s and %c take wide arguments and %S, %C narrow ones
// (the narrow functions the other way round); %ls/%lc are always wide and
// %hs/%hc always narrow. Size prefixes follow the platform: l is 32 bits,
// ll and I64 64 bits, I pointer-sized. A null string prints "(null)".
// No function writes past the count it is given.
#pragma once

#include "platform/win/errors.h"
#include "platform/win/types.h"

#include <cstdarg>
#include <cstddef>

constexpr HRESULT STRSAFE_E_INSUFFICIENT_BUFFER = static_cast<HRESULT>(0x8007007A);
constexpr HRESULT STRSAFE_E_INVALID_PARAMETER = static_cast<HRESULT>(0x80070057);
constexpr size_t STRSAFE_MAX_CCH = 2147483647;

// Output is limited to 1024 units including the terminator.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args);
int wsprintfA(LPSTR buffer, LPCSTR format, ...);
int wvsprintfA(LPSTR buffer, LPCSTR format, va_list args);

// Writes at most count units; the terminator only when it fits; -1 when the
// text was cut.
int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);

// The safe-string functions always terminate a non-empty destination and
// report a cut text with STRSAFE_E_INSUFFICIENT_BUFFER.
HRESULT StringCchPrintfW(LPWSTR dest, size_t cchDest, LPCWSTR format, ...);
HRESULT StringCchVPrintfW(LPWSTR dest, size_t cchDest, LPCWSTR format, va_list args);
HRESULT StringCbPrintfW(LPWSTR dest, size_t cbDest, LPCWSTR format, ...);
HRESULT StringCchPrintfA(LPSTR dest, size_t cchDest, LPCSTR format, ...);
HRESULT StringCchVPrintfA(LPSTR dest, size_t cchDest, LPCSTR format, va_list args);
HRESULT StringCchCopyW(LPWSTR dest, size_t cchDest, LPCWSTR src);
HRESULT StringCchCatW(LPWSTR dest, size_t cchDest, LPCWSTR src);
HRESULT StringCchLengthW(LPCWSTR psz, size_t cchMax, size_t* pcchLength);
