/*
 * Creates a Standard TCP/IP port through the spooler's port monitor. AddTcpIpPort replaces the
 * device entry in PortName with its port name, stores the entry's address in the profile file and
 * sends the record from EncodePortRecord as an AddPort command. The record is written field by
 * field at fixed offsets.
 */
#include "setup/tcpip_port.h"

#include <optional>
#include <string>

#include "common/le_bytes.h"
#include "platform/holders/printer_holder.h"
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/profile.h"
#include "platform/win/strings.h"
#include "setup/model_profile.h"
#include "setup/net_devices.h"
#include "setup/print_driver.h"

namespace {

// The text cut to the field's units less its terminator.
void PutText(PortRecordBytes& record, size_t offset, DWORD units, std::u16string_view text) {
  const std::u16string_view kept = text.substr(0, units - 1);
  for (size_t i = 0; i < kept.size(); ++i) PutLe<uint16_t>(record, offset + 2 * i, kept[i]);
}

}  // namespace

PortRecordBytes EncodePortRecord(std::u16string_view entry, std::u16string_view community) {
  namespace at = port_data_1;
  PortRecordBytes record{};
  PutText(record, at::kPortName, MAX_PORTNAME_LEN, entry);
  PutLe<DWORD>(record, at::kVersion, 1);
  PutLe<DWORD>(record, at::kProtocol, PROTOCOL_RAWTCP_TYPE);
  PutLe<DWORD>(record, at::kSize, at::kBytes);
  PutText(record, at::kHostAddress, MAX_NETWORKNAME_LEN, entry);
  PutText(record, at::kSnmpCommunity, MAX_SNMP_COMMUNITY_STR_LEN, community);
  PutText(record, at::kIpAddress, MAX_IPADDR_STR_LEN, entry);
  PutLe<DWORD>(record, at::kPortNumber, kRawPortNumber);
  PutLe<DWORD>(record, at::kSnmpEnabled, 1);
  PutLe<DWORD>(record, at::kSnmpDevIndex, 1);
  return record;
}

DWORD CPrintDriver::AddTcpIpPort() {
  // A copy, because PortName is overwritten below while the address is still taken from the
  // original entry.
  const std::u16string entry(PortName);
  const std::optional<std::u16string> port = DeviceEntryPortName(entry);
  if (!port) return ERROR_INVALID_PARAMETER;
  CopyTerminated(std::u16string_view(*port), PortName, MAX_PATH);
  WritePrivateProfileStringW(g_Profile.NetDriverName.c_str(), u"domain", DeviceEntryAddress(entry).c_str(),
                             NetParamFile().c_str());

  // Names the port monitor itself, not a printer; it is an array because the call takes a pointer
  // to writable text.
  char monitor[] = ",XcvMonitor Standard TCP/IP Port";
  PRINTER_DEFAULTSA defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  PrinterHolder transceiver;
  if (!OpenPrinterA(monitor, transceiver.put(), &defaults)) return GetLastError();
  PortRecordBytes record = EncodePortRecord(*port, kSnmpCommunity);
  DWORD needed = 0;
  DWORD status = 0;
  if (!XcvDataW(transceiver.get(), u"AddPort", record.data(), static_cast<DWORD>(record.size()), nullptr, 0, &needed,
                &status)) {
    return GetLastError();
  }
  return 0;
}
