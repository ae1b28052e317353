// The process's access token (an elevated administrator's), its privileges,
// and shutting the machine down.
#pragma once

#include "platform/win/process/toolhelp.h"
#include "platform/win/types.h"

struct LUID {
  DWORD LowPart;
  LONG HighPart;
};
using PLUID = LUID*;
struct LUID_AND_ATTRIBUTES {
  LUID Luid;
  DWORD Attributes;
};
struct TOKEN_PRIVILEGES {
  DWORD PrivilegeCount;
  LUID_AND_ATTRIBUTES Privileges[1];
};
using PTOKEN_PRIVILEGES = TOKEN_PRIVILEGES*;

constexpr DWORD TOKEN_QUERY = 0x0008;
constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x0020;
constexpr DWORD TOKEN_ALL_ACCESS = 0x000F01FF;
constexpr DWORD SE_PRIVILEGE_ENABLED_BY_DEFAULT = 0x1;
constexpr DWORD SE_PRIVILEGE_ENABLED = 0x2;
constexpr DWORD SE_PRIVILEGE_REMOVED = 0x4;

inline constexpr WCHAR SE_SHUTDOWN_NAME[] = u"SeShutdownPrivilege";
inline constexpr WCHAR SE_DEBUG_NAME[] = u"SeDebugPrivilege";
inline constexpr WCHAR SE_BACKUP_NAME[] = u"SeBackupPrivilege";
inline constexpr WCHAR SE_RESTORE_NAME[] = u"SeRestorePrivilege";
inline constexpr WCHAR SE_TAKE_OWNERSHIP_NAME[] = u"SeTakeOwnershipPrivilege";

constexpr DWORD ERROR_NOT_ALL_ASSIGNED = 1300;
constexpr DWORD ERROR_NO_SUCH_PRIVILEGE = 1313;
constexpr DWORD ERROR_PRIVILEGE_NOT_HELD = 1314;

// Only the running process's token can be opened; the handle is closed with
// CloseHandle.
BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token);
// Local privileges only (a system name must be null); ERROR_NO_SUCH_PRIVILEGE
// for an unknown name.
BOOL LookupPrivilegeValueW(LPCWSTR systemName, LPCWSTR name, PLUID luid);
// Needs TOKEN_ADJUST_PRIVILEGES. Answers TRUE when the call was valid; the
// last error is then 0 when every privilege was changed, ERROR_NOT_ALL_ASSIGNED
// when the token lacks one of them. previousState may be null.
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES newState, DWORD bufferLength,
                           PTOKEN_PRIVILEGES previousState, PDWORD returnLength);

constexpr UINT EWX_LOGOFF = 0x0;
constexpr UINT EWX_SHUTDOWN = 0x1;
constexpr UINT EWX_REBOOT = 0x2;
constexpr UINT EWX_FORCE = 0x4;
constexpr UINT EWX_POWEROFF = 0x8;
constexpr DWORD SHTDN_REASON_MAJOR_HARDWARE = 0x00010000;

// Shutting down or restarting needs SeShutdownPrivilege enabled
// (ERROR_PRIVILEGE_NOT_HELD). A restart of the simulated machine is logged;
// its running programs end and it comes up again: the automatic services
// start and the programs of the Startup folders run.
BOOL ExitWindowsEx(UINT flags, DWORD reason);
