/*
 * Identifies the Windows version and the processor for the driver classes. DetectPlatform combines
 * both through PlatformCodeFor and stores the result in PlatformCode, while CheckOsVersion judges
 * the major version alone and IsWow64 works independently. Two kernel32 functions are looked up at
 * run time, so their absence is handled as an ordinary case.
 */
#include "platform/win/errors.h"
#include "platform/win/module.h"
#include "platform/win/native_system_info.h"
#include "platform/win/security/token.h"
#include "platform/win/sysinfo.h"
#include "setup/driver.h"

namespace {

// x86, x64 and IA-64 codes of a version that has all three; previous on
// another processor.
BYTE ByArchitecture(WORD architecture, BYTE x86, BYTE x64, BYTE ia64, BYTE previous) {
  switch (architecture) {
    case PROCESSOR_ARCHITECTURE_INTEL:
      return x86;
    case PROCESSOR_ARCHITECTURE_AMD64:
      return x64;
    case PROCESSOR_ARCHITECTURE_IA64:
      return ia64;
    default:
      return previous;
  }
}

FARPROC Kernel32Export(const char* name) {
  const HMODULE kernel32 = GetModuleHandleW(u"kernel32");
  return kernel32 ? GetProcAddress(kernel32, name) : nullptr;
}

}  // namespace

// A listed major version with an unlisted minor gives 0, while an unlisted major or processor
// keeps previous. Version 6.1 on x64 gives 11; 5.1 and 5.2 differ only on x86, with 6 and 5.
BYTE PlatformCodeFor(DWORD major, DWORD minor, WORD architecture, BYTE previous) {
  switch (major) {
    case 4:
      return minor == 0 ? 1 : minor == 10 ? 2 : minor == 90 ? 3 : 0;
    case 5:
      if (minor == 0) return 4;
      if (minor == 1) return ByArchitecture(architecture, 6, 11, 12, previous);
      if (minor == 2) return ByArchitecture(architecture, 5, 11, 12, previous);
      return 0;
    case 6:
      if (minor == 0) return ByArchitecture(architecture, 7, 8, 9, previous);
      if (minor <= 2) return ByArchitecture(architecture, 10, 11, 12, previous);
      return 0;
    case 10:
      return minor == 0 ? ByArchitecture(architecture, 10, 11, 12, previous) : 0;
    default:
      return previous;
  }
}

DWORD CDriver::CheckOsVersion() {
  OSVERSIONINFOW version{};
  // GetVersionExW fails unless the structure's size is set first.
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExW(&version)) return GetLastError();
  const DWORD major = version.dwMajorVersion;
  return major == 5 || major == 6 || major == 10 ? 0 : kVersionNotSupported;
}

void CDriver::DetectPlatform() {
  SYSTEM_INFO info{};
  using NativeInfo = void (*)(LPSYSTEM_INFO);
  // GetSystemInfo tells a 32-bit process on x64 Windows that the processor is x86, which would
  // turn version 10.0 into code 10 instead of 11.
  if (auto native = reinterpret_cast<NativeInfo>(Kernel32Export("GetNativeSystemInfo"))) {
    native(&info);
  } else {
    GetSystemInfo(&info);
  }
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  // On failure PlatformCode keeps its earlier value.
  if (!GetVersionExW(&version)) return;
  PlatformCode = PlatformCodeFor(version.dwMajorVersion, version.dwMinorVersion, info.wProcessorArchitecture,
                                 PlatformCode);
}

BOOL CDriver::IsWow64() {
  using Wow64Query = BOOL (*)(HANDLE, PBOOL);
  auto query = reinterpret_cast<Wow64Query>(Kernel32Export("IsWow64Process"));
  BOOL wow64 = FALSE;
  // FALSE therefore also covers a query that is absent or fails.
  if (query == nullptr || !query(GetCurrentProcess(), &wow64)) return FALSE;
  return wow64;
}
