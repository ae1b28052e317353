// The network parameter file "D4710LW_NET_Param.ini" beside the component,
// through which discovery hands the printers it found to the installer.
#pragma once

#include "platform/clr/snmp_status/network_printers.h"

#include <vector>

namespace NARV_SNMP_STATUS {

// Writes [mdns] net_devices ("name(address)" entries separated by ";") and
// netdomain; other sections and keys of the file stay as they are. A name
// carries "," "[" "]" for ";" "(" ")", and a printer at 0.0.0.0 or
// 255.255.255.255 is left out.
void WriteDiscoveredDevices(const std::vector<NetworkPrinter>& printers);

}  // namespace NARV_SNMP_STATUS
