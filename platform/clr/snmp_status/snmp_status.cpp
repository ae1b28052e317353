/*
 * Answers the status calls from the printer list file, read afresh by each call that needs it, so
 * the class keeps no state between calls. The discovery calls share one helper, which also writes
 * the parameter file, and the queries by address share one lookup. Only a change of address writes
 * the list itself.
 */
#include "platform/clr/snmp_status/snmp_status.h"

#include "platform/clr/snmp_status/net_param_file.h"
#include "platform/clr/snmp_status/network_printers.h"
#include "platform/win/strings.h"

#include <algorithm>

namespace NARV_SNMP_STATUS {

namespace {

std::string Ansi(const clr::String& text) { return text ? Utf16ToUtf8(*text) : std::string(); }

// The listed printer answering at the address, or none.
std::optional<NetworkPrinter> PrinterAt(const clr::String& address) {
  const std::string wanted = Ansi(address);
  for (NetworkPrinter& printer : NetworkPrintersOrNone()) {
    // Compares text, not parsed addresses. A null argument becomes "" and matches nothing, since
    // ParseLine lets no entry without an address through.
    if (printer.address == wanted) return printer;
  }
  return std::nullopt;
}

void RequirePrinterAt(const clr::String& address) {
  if (!PrinterAt(address)) throw clr::Exception("no printer answers at \"" + Ansi(address) + "\"");
}

clr::Int32 Discover() {
  const std::vector<NetworkPrinter> printers = NetworkPrintersOrNone();
  // Comes before the count is answered: if the parameter file cannot be written this throws, and
  // the caller gets no number.
  WriteDiscoveredDevices(printers);
  return static_cast<clr::Int32>(printers.size());
}

}  // namespace

clr::Int32 SNMP_status::mDNS_narv() { return Discover(); }

clr::Int32 SNMP_status::clr_narv(clr::String) { return Discover(); }

void SNMP_status::check_online_device() { Discover(); }

clr::Int32 SNMP_status::get_online_device() { return static_cast<clr::Int32>(NetworkPrintersOrNone().size()); }

clr::String SNMP_status::get_net_printer_ips() {
  const auto printers = ReadNetworkPrinters();
  // Null means no list file; a list that names no printer gives the empty string instead.
  if (!printers) return std::nullopt;
  return Utf8ToUtf16(JoinPrinters(*printers, [](const NetworkPrinter& printer) { return printer.address; }));
}

clr::String SNMP_status::get_snmp_status(clr::String address, clr::String) {
  if (!PrinterAt(address)) return std::nullopt;
  return u"online";
}

bool SNMP_status::check8260online(clr::String address, clr::Int32) { return PrinterAt(address).has_value(); }

bool SNMP_status::MFCPrinterPort(clr::String address) { return PrinterAt(address).has_value(); }

bool SNMP_status::changeIPofPrinter(clr::String oldAddress, clr::String newAddress) {
  const std::string from = Ansi(oldAddress);
  const std::string to = Ansi(newAddress);
  std::vector<NetworkPrinter> printers = NetworkPrintersOrNone();
  // The returned predicate keeps a reference to the address, so it must be given a string that
  // outlives it, as the locals from and to do.
  const auto holds = [](const std::string& address) {
    return [&address](const NetworkPrinter& printer) { return printer.address == address; };
  };
  const auto moving = std::find_if(printers.begin(), printers.end(), holds(from));
  // The test for a taken address includes the moving printer, so a change from an address to
  // itself answers false and writes nothing.
  if (moving == printers.end() || !IsIPv4Address(to) || std::any_of(printers.begin(), printers.end(), holds(to))) {
    return false;
  }
  // Changes the entry inside printers, which is then written whole; a failed write throws and does
  // not answer false.
  moving->address = to;
  WriteNetworkPrinters(printers);
  return true;
}

void SNMP_status::registerPCto8260(clr::String address) { RequirePrinterAt(address); }

void SNMP_status::registerPCtoMFP(clr::String address) { RequirePrinterAt(address); }

clr::String SNMP_status::getUSBSerialStr(clr::Byte, clr::Byte) { return u""; }

}  // namespace NARV_SNMP_STATUS
