// The Standard TCP/IP Port monitor's transceiver: "AddPort" decodes the
// caller's PORT_DATA_1 record and adds the port to the spooler's ports.
#include <optional>
#include <span>

#include "platform/spooler/sim/handles.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/tcpxcv.h"
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/strings.h"

namespace {

DWORD DwordAt(std::span<const BYTE> record, size_t offset) {
  DWORD value = 0;
  // The bytes are put together by shifts, so neither the host's byte order nor alignment matters:
  // C4 03 00 00 gives 0x3C4, which is 964. The caller must have checked that the record reaches
  // offset + 4.
  for (size_t i = 0; i < 4; ++i) value |= static_cast<DWORD>(record[offset + i]) << (8 * i);
  return value;
}

// A text field of `units` UTF-16 units; none when it lacks its terminator.
std::optional<std::u16string> TextAt(std::span<const BYTE> record, size_t offset, DWORD units) {
  // The terminator counts among the units, so a field of 64 holds at most 63 characters.
  std::u16string text;
  for (size_t i = 0; i < units; ++i) {
    const auto unit = static_cast<char16_t>(record[offset + 2 * i] | (record[offset + 2 * i + 1] << 8));
    if (unit == 0) return text;
    text += unit;
  }
  return std::nullopt;
}

// The monitor's status for one AddPort record.
DWORD AddPort(std::span<const BYTE> record) {
  namespace at = port_data_1;
  // The length is tested first, so the reads after it stay inside the record. A longer buffer is
  // accepted, but the size field must say exactly 964.
  if (record.size() < at::kBytes || DwordAt(record, at::kVersion) != 1 || DwordAt(record, at::kSize) != at::kBytes) {
    return ERROR_INVALID_PARAMETER;
  }
  const DWORD protocol = DwordAt(record, at::kProtocol);
  const auto name = TextAt(record, at::kPortName, MAX_PORTNAME_LEN);
  const auto host = TextAt(record, at::kHostAddress, MAX_NETWORKNAME_LEN);
  if ((protocol != PROTOCOL_RAWTCP_TYPE && protocol != PROTOCOL_LPR_TYPE) || !name || name->empty() || !host ||
      host->empty()) {
    return ERROR_INVALID_PARAMETER;
  }
  // Names that differ in case alone count as the same port.
  for (const SpoolerPort& port : SpoolerListPorts()) {
    if (EqualsNoCase(port.name, *name)) return ERROR_ALREADY_EXISTS;
  }
  return SpoolerAddPort({*name, u"TCP/IP", *host}) ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

BOOL XcvDataW(HANDLE hXcv, PCWSTR pszDataName, PBYTE pInputData, DWORD cbInputData, PBYTE /*pOutputData*/,
              DWORD /*cbOutputData*/, PDWORD pcbOutputNeeded, PDWORD pdwStatus) {
  const auto target = LookUpPrinterHandle(hXcv);
  if (!target) return FALSE;
  // A handle without a monitor name is no transceiver.
  if (target->xcvMonitor.empty()) return FailWith(ERROR_INVALID_HANDLE);
  if (pdwStatus == nullptr || WideView(pszDataName) != u"AddPort") return FailWith(ERROR_INVALID_PARAMETER);
  // Null input becomes an empty span, which AddPort refuses by its length; the call then still
  // answers TRUE, with ERROR_INVALID_PARAMETER in the status.
  if (pcbOutputNeeded != nullptr) *pcbOutputNeeded = 0;
  *pdwStatus = AddPort(pInputData != nullptr ? std::span<const BYTE>(pInputData, cbInputData) : std::span<const BYTE>());
  return TRUE;
}
