#include "platform/spooler/sim/handles.h"
#include "platform/spooler/sim/info_buffer.h"
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/strings.h"

namespace {

constexpr char16_t kDriverDirectory[] = u"C:\\Windows\\System32\\spool\\drivers\\x64";
constexpr char16_t kEnvironment[] = u"Windows x64";

}  // namespace

// Only this machine and its own environment are served.
BOOL GetPrinterDriverDirectoryW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverDirectory, DWORD cbBuf,
                                LPDWORD pcbNeeded) {
  if (!WideView(pName).empty()) return FailWith(ERROR_INVALID_NAME);
  if (!SpoolerAnswers()) return FALSE;
  std::u16string_view environment = WideView(pEnvironment);
  if (!environment.empty() && !EqualsNoCase(environment, kEnvironment)) return FailWith(ERROR_INVALID_ENVIRONMENT);
  if (Level != 1) return FailWith(ERROR_INVALID_LEVEL);
  return PackInfo(pDriverDirectory, cbBuf, pcbNeeded, 0, 0,
                  [](InfoPacker& packer) { packer.PutString(kDriverDirectory); });
}
