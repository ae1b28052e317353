// The status component's one class. Here it answers from the machine's
// network list (network_printers.h) instead of mDNS and SNMP, so discovery and
// status queries work without a network; no call waits on anything.
#pragma once

#include "platform/clr/assembly.h"

namespace NARV_SNMP_STATUS {

class SNMP_status {
 public:
  // Discovery: each run writes the printers found into [mdns] of the network
  // parameter file beside the component and answers how many there are.
  static clr::Int32 mDNS_narv();
  // The installer's entry (one string in, an integer out); its argument, "1_"
  // and the model name, does not narrow the search.
  static clr::Int32 clr_narv(clr::String argument);
  void check_online_device();

  static clr::Int32 get_online_device();
  // Addresses of the listed printers separated by ";"; null when the machine
  // has no network list at all.
  clr::String get_net_printer_ips();
  // "online" for a printer that answers at the address, null otherwise.
  clr::String get_snmp_status(clr::String address, clr::String community);
  bool check8260online(clr::String address, clr::Int32 tries);
  static bool MFCPrinterPort(clr::String address);

  // The printer at oldAddress takes newAddress; false when no printer answers
  // at oldAddress or newAddress is not a free IPv4 address.
  bool changeIPofPrinter(clr::String oldAddress, clr::String newAddress);
  // Raise clr::Exception when no printer answers at the address.
  void registerPCto8260(clr::String address);
  void registerPCtoMFP(clr::String address);

  // No USB printers are on the network: always the empty string.
  static clr::String getUSBSerialStr(clr::Byte vendor, clr::Byte product);
};

}  // namespace NARV_SNMP_STATUS
