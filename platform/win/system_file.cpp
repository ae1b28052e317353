/*
 * Reads and writes single entries of one settings file under the machine root through the
 * private-profile calls. Numbers are written as decimal text, and the file's path is asked for at
 * each call rather than kept here.
 */
#include "platform/win/sim/system_file.h"

#include "platform/win/profile.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

namespace {

std::u16string SystemFile() { return HostPathToWindows(MachineRoot() / "system.ini"); }

}  // namespace

DWORD ReadSystemNumber(LPCWSTR section, LPCWSTR key, DWORD fallback) {
  // The cast to INT and the return as DWORD keep the bits, so a fallback above 0x7FFFFFFF comes
  // back unchanged.
  return GetPrivateProfileIntW(section, key, static_cast<INT>(fallback), SystemFile().c_str());
}

std::u16string ReadSystemText(LPCWSTR section, LPCWSTR key, LPCWSTR fallback) {
  // Room for 259 characters and the closing null; longer text does not come back whole.
  WCHAR value[MAX_PATH];
  GetPrivateProfileStringW(section, key, fallback, value, MAX_PATH, SystemFile().c_str());
  return value;
}

void WriteSystemNumber(LPCWSTR section, LPCWSTR key, DWORD value) {
  WriteSystemText(section, key, Utf8ToUtf16(std::to_string(value)).c_str());
}

void WriteSystemText(LPCWSTR section, LPCWSTR key, LPCWSTR value) {
  WritePrivateProfileStringW(section, key, value, SystemFile().c_str());
}
