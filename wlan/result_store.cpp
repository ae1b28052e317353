/*
 * Keeps the address of a set in two independent places, each written by its own function that
 * reports failure by returning false. One value goes to the Windows profile under a key chosen by
 * mode, the other to a private INI file whose path is built at run time. Both take UTF-8 text and
 * convert it to UTF-16 for the profile calls.
 */
#include "wlan/result_store.h"

#include "platform/win/folders.h"
#include "platform/win/format.h"
#include "platform/win/profile.h"
#include "platform/win/strings.h"

namespace {

constexpr char16_t kVendorFolder[] = u"NARV";
constexpr char16_t kModelFolder[] = u"KS8260QW-C";
constexpr char16_t kResultFileName[] = u"KS8260QW-C_SMD_WLAN.DAT";
// The win.ini value is kept to the 255 bytes of the tool's ANSI buffer.
constexpr size_t kAddressTextLimit = 255;

}  // namespace

bool StorePortInUse(bool station, const std::string& address) {
  // The limit counts UTF-8 bytes, so the cut comes before the conversion; shorter text passes
  // whole.
  std::u16string value = Utf8ToUtf16(std::string_view(address).substr(0, kAddressTextLimit));
  return WriteProfileStringW(kWlanProfileSection, station ? kPortInUseStationKey : kPortInUseAccessPointKey,
                             value.c_str());
}

bool WriteResultFile(const std::string& recordAddress) {
  WCHAR programFiles[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, programFiles))) return false;
  WCHAR path[MAX_PATH] = {};
  // A path that does not fit in MAX_PATH makes the call fail, so nothing is written to a shortened
  // path.
  if (FAILED(StringCchPrintfW(path, MAX_PATH, u"%s\\%s\\%s\\%s", programFiles, kVendorFolder, kModelFolder,
                              kResultFileName))) {
    return false;
  }
  // An empty address still writes the key, with an empty value; only a null pointer would delete
  // it.
  std::u16string value = Utf8ToUtf16(recordAddress);
  return WritePrivateProfileStringW(kWlanProfileSection, kPortInUseKey, value.c_str(), path);
}
