// The Standard TCP/IP port record the installer hands the port monitor.
#pragma once

#include <array>
#include <string_view>

#include "platform/spooler/tcpxcv.h"

// The SNMP community of every port the installer creates: the standard
// default read community.
inline constexpr char16_t kSnmpCommunity[] = u"public";
constexpr DWORD kRawPortNumber = 9100;

using PortRecordBytes = std::array<BYTE, port_data_1::kBytes>;

// A raw TCP port on 9100 with SNMP on: the entry as port name, host address
// and IP address, each cut to its field; every other byte zero.
PortRecordBytes EncodePortRecord(std::u16string_view entry, std::u16string_view community);
