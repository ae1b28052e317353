/*
 * Answers version, locale and computer-name queries from entries of the machine's settings file,
 * asked for again at each call. The two setters at the end write the same sections and keys the
 * queries read, so a simulated machine can be changed between calls. The system and user locale
 * queries share one stored LCID, so they cannot differ here.
 */
#include "platform/win/sysinfo.h"

#include "platform/win/errors.h"
#include "platform/win/folders.h"
#include "platform/win/sim/folders.h"
#include "platform/win/sim/system_file.h"
#include "platform/win/sim/system_settings.h"

#include <algorithm>
#include <string>

namespace {

LCID Locale() { return ReadSystemNumber(u"Locale", u"LCID", 0x0409); }

}  // namespace

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
  // The caller's size field is the only sign of which record info points to, 276 bytes or 284. It
  // is checked before anything is written, so a refused record stays untouched.
  if (info == nullptr || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                          info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  info->dwMajorVersion = ReadSystemNumber(u"Version", u"Major", 10);
  info->dwMinorVersion = ReadSystemNumber(u"Version", u"Minor", 0);
  info->dwBuildNumber = ReadSystemNumber(u"Version", u"Build", 19045);
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  const std::u16string servicePack = ReadSystemText(u"Version", u"ServicePack", u"");
  // The fill comes first and the copy stops at 127 of the 128 units, so the text keeps a closing
  // null; a longer service pack name is cut.
  std::fill(std::begin(info->szCSDVersion), std::end(info->szCSDVersion), 0);
  std::copy_n(servicePack.begin(), std::min<size_t>(servicePack.size(), 127), info->szCSDVersion);
  // Only a caller that gave the larger size has these fields; writing them for the smaller record
  // would run past its end.
  if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
    auto* ex = static_cast<LPOSVERSIONINFOEXW>(info);
    ex->wServicePackMajor = static_cast<WORD>(ReadSystemNumber(u"Version", u"ServicePackMajor", 0));
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = 0;
    ex->wProductType = static_cast<BYTE>(ReadSystemNumber(u"Version", u"ProductType", VER_NT_WORKSTATION));
    ex->wReserved = 0;
  }
  return TRUE;
}

LCID GetSystemDefaultLCID() { return Locale(); }

LCID GetUserDefaultLCID() { return Locale(); }

// The language is the low word of the LCID: 0x00010407 gives 0x0407, without the sort order above
// it.
LANGID GetSystemDefaultUILanguage() { return LOWORD(Locale()); }

LANGID GetUserDefaultUILanguage() { return LOWORD(Locale()); }

LANGID GetSystemDefaultLangID() { return LOWORD(Locale()); }

LANGID GetUserDefaultLangID() { return LOWORD(Locale()); }

BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size) {
  const std::u16string name = ReadSystemText(u"Computer", u"Name", u"D47-PC");
  // The comparison leaves room for the closing null: a name of 6 characters needs a size of 7, and
  // a size of 6 is answered with 7. size is written even when buffer is null, so it must point to
  // a value.
  if (buffer == nullptr || *size <= name.size()) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  *size = CopyPathOut(name, buffer, *size);
  return TRUE;
}

// The service pack entries are left as they were.
void SetSimulatedVersion(DWORD major, DWORD minor, DWORD build, BYTE productType) {
  WriteSystemNumber(u"Version", u"Major", major);
  WriteSystemNumber(u"Version", u"Minor", minor);
  WriteSystemNumber(u"Version", u"Build", build);
  WriteSystemNumber(u"Version", u"ProductType", productType);
}

void SetSimulatedLocale(LCID locale) { WriteSystemNumber(u"Locale", u"LCID", locale); }
