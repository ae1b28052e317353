// The Standard TCP/IP Port monitor's side of XcvData: the port record that
// "AddPort" takes. Callers encode the record field by field, little-endian,
// at the offsets below (964 bytes in all, two of padding before
// dwPortNumber); the monitor decodes it the same way.
#pragma once

#include "platform/win/types.h"

constexpr DWORD MAX_PORTNAME_LEN = 64;
constexpr DWORD MAX_NETWORKNAME_LEN = 49;
constexpr DWORD MAX_SNMP_COMMUNITY_STR_LEN = 33;
constexpr DWORD MAX_QUEUENAME_LEN = 33;
constexpr DWORD MAX_IPADDR_STR_LEN = 16;

constexpr DWORD PROTOCOL_RAWTCP_TYPE = 1;
constexpr DWORD PROTOCOL_LPR_TYPE = 2;

struct PORT_DATA_1 {
  WCHAR sztPortName[MAX_PORTNAME_LEN];
  DWORD dwVersion;
  DWORD dwProtocol;
  DWORD cbSize;
  DWORD dwReserved;
  WCHAR sztHostAddress[MAX_NETWORKNAME_LEN];
  WCHAR sztSNMPCommunity[MAX_SNMP_COMMUNITY_STR_LEN];
  DWORD dwDoubleSpool;
  WCHAR sztQueue[MAX_QUEUENAME_LEN];
  WCHAR sztIPAddress[MAX_IPADDR_STR_LEN];
  BYTE Reserved[540];
  DWORD dwPortNumber;
  DWORD dwSNMPEnabled;
  DWORD dwSNMPDevIndex;
};

// Byte offsets of the record's fields and its size.
namespace port_data_1 {
constexpr size_t kPortName = 0;
constexpr size_t kVersion = 128;
constexpr size_t kProtocol = 132;
constexpr size_t kSize = 136;
constexpr size_t kReserved = 140;
constexpr size_t kHostAddress = 144;
constexpr size_t kSnmpCommunity = 242;
constexpr size_t kDoubleSpool = 308;
constexpr size_t kQueue = 312;
constexpr size_t kIpAddress = 378;
constexpr size_t kPortNumber = 952;
constexpr size_t kSnmpEnabled = 956;
constexpr size_t kSnmpDevIndex = 960;
constexpr size_t kBytes = 964;
}  // namespace port_data_1
