// The simulated network the status component searches: the printers that
// answer on it, listed one a line in "network\printers.txt" of the machine
// root as an IPv4 address followed by the printer's name:
//
//   # address      name
//   192.168.1.20   VK D4710LW
//
// Blank lines and lines starting with "#" are skipped.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace NARV_SNMP_STATUS {

struct NetworkPrinter {
  std::string address;
  std::string name;
};

std::filesystem::path NetworkListPath();

// The listed printers in file order; none when the machine has no network
// list. A line that is not an address and a name is skipped with a message
// on stderr that names the line. A list that is there but cannot be read
// throws, as one that cannot be written does.
std::optional<std::vector<NetworkPrinter>> ReadNetworkPrinters();
std::vector<NetworkPrinter> NetworkPrintersOrNone();

// Replaces the list (written to a temporary file, then renamed).
void WriteNetworkPrinters(const std::vector<NetworkPrinter>& printers);

bool IsIPv4Address(const std::string& text);

// One text per printer, made by `text`, separated by ";".
template <typename Text>
std::string JoinPrinters(const std::vector<NetworkPrinter>& printers, Text text) {
  std::string joined;
  for (const NetworkPrinter& printer : printers) joined += (joined.empty() ? "" : ";") + text(printer);
  return joined;
}

}  // namespace NARV_SNMP_STATUS
