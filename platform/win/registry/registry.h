// The registry of the simulated machine. Keys carry their access lists,
// checked against the process's token when a key is opened; a handle holds
// the rights it was opened with. There is one view: a 32-bit program sees
// the same keys as a 64-bit one (KEY_WOW64_32KEY and KEY_WOW64_64KEY are
// accepted and change nothing). The functions answer an error code.
#pragma once

#include "platform/win/errors.h"
#include "platform/win/security/security.h"
#include "platform/win/types.h"

using REGSAM = ACCESS_MASK;
using LSTATUS = LONG;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002));
inline HKEY const HKEY_USERS = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003));

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_READ = 0x00020019;
constexpr REGSAM KEY_WRITE = 0x00020006;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr LONG ERROR_BADKEY = 1010;
constexpr LONG ERROR_KEY_DELETED = 1018;

// ERROR_FILE_NOT_FOUND for a missing key, ERROR_ACCESS_DENIED when the key's
// list does not grant the rights asked for, ERROR_BAD_PATHNAME for a path
// with an empty component. A null or empty subKey opens key itself anew.
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM desired, PHKEY result);
// Creates the missing keys of the path (each needs KEY_CREATE_SUB_KEY on its
// parent); new keys inherit their parent's list.
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM desired,
                        const SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition);
// size in bytes; with no data buffer, the size needed; a buffer too small
// gives ERROR_MORE_DATA and the size needed.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Subkeys in the order of their names without regard to case; ERROR_NO_MORE_ITEMS
// past the last; nameSize (units) too small gives ERROR_MORE_DATA.
LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPWSTR keyClass,
                      LPDWORD classSize, FILETIME* lastWriteTime);
// Deletes a key without subkeys (ERROR_ACCESS_DENIED otherwise, or without
// DELETE on it); an empty name is refused (ERROR_INVALID_PARAMETER).
LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey);
LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Needs WRITE_DAC; the DACL of the descriptor replaces the key's.
LSTATUS RegSetKeySecurity(HKEY key, SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor);
LSTATUS RegCloseKey(HKEY key);
// Deletes the key with every subkey: nothing is deleted when one of them
// denies DELETE or enumeration (ERROR_ACCESS_DENIED).
LSTATUS SHDeleteKeyW(HKEY key, LPCWSTR subKey);
