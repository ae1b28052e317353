// What the simulated machine says about itself: its Windows version, locale
// and name. They are kept in "system.ini" under the machine root, which a
// person may edit:
//   [Version]  Major=10  Minor=0  Build=19045  ServicePack=  ProductType=1
//   [Locale]   LCID=0x0409
//   [Computer] Name=D47-PC
// Missing entries read as the values above.
#pragma once

#include "platform/win/types.h"

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
using POSVERSIONINFOW = OSVERSIONINFOW*;
using LPOSVERSIONINFOW = OSVERSIONINFOW*;

// The larger record begins with the smaller one, as on the platform.
struct OSVERSIONINFOEXW : OSVERSIONINFOW {
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
using POSVERSIONINFOEXW = OSVERSIONINFOEXW*;
static_assert(sizeof(OSVERSIONINFOW) == 276 && sizeof(OSVERSIONINFOEXW) == 284);
using LPOSVERSIONINFOEXW = OSVERSIONINFOEXW*;

constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
constexpr BYTE VER_NT_WORKSTATION = 1;
constexpr BYTE VER_NT_DOMAIN_CONTROLLER = 2;
constexpr BYTE VER_NT_SERVER = 3;
constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;

// dwOSVersionInfoSize must be the size of one of the two records
// (ERROR_INSUFFICIENT_BUFFER otherwise); the larger one gets the service
// pack and product type too.
BOOL GetVersionExW(LPOSVERSIONINFOW info);

LCID GetSystemDefaultLCID();
LCID GetUserDefaultLCID();
LANGID GetSystemDefaultUILanguage();
LANGID GetUserDefaultUILanguage();
LANGID GetSystemDefaultLangID();
LANGID GetUserDefaultLangID();

// size holds the buffer's size in; the name's length out, or the size needed
// (with ERROR_BUFFER_OVERFLOW) when it does not fit.
BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size);
// TRUE for a process with the 32-bit view on a 64-bit machine (see
// sim/process_view.h); any process handle is taken for this process.
BOOL IsWow64Process(HANDLE process, PBOOL wow64);
