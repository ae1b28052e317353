// Profile (INI) files with the platform's semantics.
//
// - A file name without a folder lies in the Windows directory.
// - Sections and keys are found without regard to case and keep the case
//   they were first written with; names and values are trimmed of spaces and
//   tabs; a value in matching quotes loses them.
// - A null section lists the section names, a null key the section's key
//   names: each name terminated, the list ended by one more terminator.
// - Returned counts exclude the terminator; a cut value returns size - 1, a
//   cut list size - 2 (and ends with two terminators).
// - A missing key (or, for a key list, a missing section) returns the
//   default, trimmed of trailing spaces, and sets ERROR_FILE_NOT_FOUND.
// - A null value deletes the key, a null key the whole section. The first
//   write creates the file (its folder must exist). Every write replaces the
//   file at once and keeps every other line (comments, blank lines, order,
//   line endings, undecodable bytes) as it was; writers of one file are
//   serialised, also across processes, so no write is lost.
// - Files beginning with a UTF-16 byte-order mark are read as UTF-16 and
//   stay UTF-16 when written; all others are UTF-8, and a new file is written
//   as UTF-8 without a byte-order mark, with CR LF line endings.
#pragma once

#include "platform/win/types.h"

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR returned, DWORD size,
                               LPCWSTR fileName);
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned, DWORD size,
                               LPCSTR fileName);
// The value's leading decimal number ("0x" for hexadecimal, a sign allowed);
// the default when the key is missing or empty.
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
DWORD GetPrivateProfileSectionNamesW(LPWSTR returned, DWORD size, LPCWSTR fileName);

// The same on "win.ini" in the Windows directory.
DWORD GetProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR returned, DWORD size);
UINT GetProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue);
BOOL WriteProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value);
