#include "platform/clr/snmp_status/net_param_file.h"

#include "platform/clr/assembly.h"
#include "platform/clr/runtime.h"
#include "platform/win/profile.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

namespace NARV_SNMP_STATUS {

namespace {

// The domain mDNS answers from.
constexpr char16_t kNetDomain[] = u"local";

std::u16string DeviceEntries(const std::vector<NetworkPrinter>& printers) {
  return Utf8ToUtf16(JoinPrinters(
      printers, [](const NetworkPrinter& printer) { return printer.name + "(" + printer.address + ")"; }));
}

void WriteMdnsKey(const std::u16string& file, LPCWSTR key, const std::u16string& value) {
  if (!WritePrivateProfileStringW(u"mdns", key, value.c_str(), file.c_str())) {
    throw clr::Exception("cannot write the network parameter file " + Utf16ToUtf8(file));
  }
}

}  // namespace

void WriteDiscoveredDevices(const std::vector<NetworkPrinter>& printers) {
  const auto folder = clr::FolderOfModule(reinterpret_cast<const void*>(&WriteDiscoveredDevices));
  const std::u16string file = HostPathToWindows(folder / "D4710LW_NET_Param.ini");
  WriteMdnsKey(file, u"net_devices", DeviceEntries(printers));
  WriteMdnsKey(file, u"netdomain", kNetDomain);
}

}  // namespace NARV_SNMP_STATUS
