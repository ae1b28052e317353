#include "platform/clr/snmp_status/net_param_file.h"

#include "platform/clr/assembly.h"
#include "platform/clr/runtime.h"
#include "platform/win/profile.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace NARV_SNMP_STATUS {

namespace {

// The domain mDNS answers from.
constexpr char16_t kNetDomain[] = u"local";

// A name as the list can carry it: ";" would end its entry there and "("
// or ")" would move where the installer reads its address, so each becomes
// the nearest character that does neither. A control character would end
// the list's line (CR, LF) or its text (NUL) and so hide or add entries and
// keys: each becomes a space.
std::string ListedName(std::string name) {
  for (char& c : name) {
    if (c == ';') c = ',';
    if (c == '(') c = '[';
    if (c == ')') c = ']';
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return name;
}

// The unspecified and the broadcast address name no printer to make a port
// for.
bool NamesOnePrinter(const std::string& address) {
  in_addr parsed{};
  return inet_pton(AF_INET, address.c_str(), &parsed) == 1 && parsed.s_addr != htonl(INADDR_ANY) &&
         parsed.s_addr != htonl(INADDR_BROADCAST);
}

std::u16string DeviceEntries(const std::vector<NetworkPrinter>& printers) {
  std::vector<NetworkPrinter> listed;
  for (const NetworkPrinter& printer : printers) {
    if (NamesOnePrinter(printer.address)) listed.push_back({printer.address, ListedName(printer.name)});
  }
  return Utf8ToUtf16(JoinPrinters(
      listed, [](const NetworkPrinter& printer) { return printer.name + "(" + printer.address + ")"; }));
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
