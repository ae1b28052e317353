/*
 * Reads and rewrites the text file that stands for the printers on the network. Reading trims each
 * line, passes over blank and "#" lines and parses the rest one by one, so a bad line costs only
 * its own entry, while a missing file stays distinct from an empty list. Writing builds the whole
 * file from the vector, so comments and skipped lines do not survive a read, change and write.
 */
#include "platform/clr/snmp_status/network_printers.h"

#include "platform/clr/assembly.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"

#include <arpa/inet.h>

#include <iostream>
#include <sstream>

namespace NARV_SNMP_STATUS {

namespace {

// "\r" counts as a blank because getline removes only the LF: without it, a list with CRLF line
// ends would leave a CR on names.
constexpr char kBlanks[] = " \t\r";

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A line that is not an address and a name is skipped with a message: one
// mistyped line must not hide the other printers.
std::optional<NetworkPrinter> ParseLine(const std::string& line, int number) {
  const size_t gap = line.find_first_of(kBlanks);
  NetworkPrinter printer{line.substr(0, gap), gap == std::string::npos ? std::string() : Trim(line.substr(gap))};
  if (!IsIPv4Address(printer.address) || printer.name.empty()) {
    std::cerr << NetworkListPath().string() << ", line " << number
              << ": expected an IPv4 address and a printer name, found \"" << line << "\"; line skipped\n";
    return std::nullopt;
  }
  return printer;
}

}  // namespace

std::filesystem::path NetworkListPath() { return MachineRoot() / "network" / "printers.txt"; }

bool IsIPv4Address(const std::string& text) {
  in_addr parsed{};
  return inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}

std::optional<std::vector<NetworkPrinter>> ReadNetworkPrinters() {
  const HostFileRead list = ReadHostFileOutcome(NetworkListPath());
  if (list.outcome == HostFileOutcome::Missing) return std::nullopt;
  if (list.outcome == HostFileOutcome::Unreadable) {
    throw clr::Exception("cannot read " + NetworkListPath().string() + ": " + list.reason);
  }
  std::istringstream file(list.bytes);
  std::vector<NetworkPrinter> printers;
  std::string line;
  // The count advances on skipped lines too, so a message names the line as an editor shows it.
  for (int number = 1; std::getline(file, line); ++number) {
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;
    if (std::optional<NetworkPrinter> printer = ParseLine(line, number)) printers.push_back(std::move(*printer));
  }
  return printers;
}

std::vector<NetworkPrinter> NetworkPrintersOrNone() { return ReadNetworkPrinters().value_or(std::vector<NetworkPrinter>{}); }

void WriteNetworkPrinters(const std::vector<NetworkPrinter>& printers) {
  std::ostringstream text;
  for (const NetworkPrinter& printer : printers) text << printer.address << ' ' << printer.name << '\n';
  if (!WriteFileAtomically(NetworkListPath(), text.str())) {
    throw clr::Exception("cannot write " + NetworkListPath().string());
  }
}

}  // namespace NARV_SNMP_STATUS
