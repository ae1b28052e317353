/*
 * Answers the folder that holds the printer driver files of this machine's environment. The server
 * name, the spooler's state, the environment and the level are checked in that order, so the first
 * failure decides the error; then the path is packed into the caller's buffer.
 */
#include "platform/spooler/sim/handles.h"
#include "platform/spooler/sim/info_buffer.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/strings.h"

namespace {

constexpr char16_t kDriversFolder[] = u"C:\\Windows\\System32\\spool\\drivers\\";

}  // namespace

// Only this machine and its own environment (that of its processor) are served.
BOOL GetPrinterDriverDirectoryW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverDirectory, DWORD cbBuf,
                                LPDWORD pcbNeeded) {
  if (!WideView(pName).empty()) return FailWith(ERROR_INVALID_NAME);
  if (!SpoolerAnswers()) return FALSE;
  // An empty environment stands for the machine's own.
  std::u16string_view environment = WideView(pEnvironment);
  const std::u16string own = SpoolerEnvironment();
  if (!environment.empty() && !EqualsNoCase(environment, own)) return FailWith(ERROR_INVALID_ENVIRONMENT);
  if (Level != 1) return FailWith(ERROR_INVALID_LEVEL);
  const std::u16string directory = kDriversFolder + SpoolerDriverFolderName(own);
  // No records are packed, just the string.
  return PackInfo(pDriverDirectory, cbBuf, pcbNeeded, 0, 0,
                  [&](InfoPacker& packer) { packer.PutString(directory); });
}
