// A copy of the built bridge in a folder of a fresh machine, with whichever
// component lies beside it, opened as a program would open it.
#pragma once

#include "platform/win/sim/testing.h"

#include <gtest/gtest.h>

#include <string>

struct BridgeExports {
  bool (*MFCCreateTCPIPPort)(char*);
  bool (*change_device_ip)(char*, char*);
  bool (*check8260online)(char*, int);
  void (*check_online_device)();
  void (*getUSBPortStr)(unsigned char, unsigned char);
  char* (*get_net_printer_ips)();
  int (*get_online_device)();
  char* (*get_snmp_status)(char*, char*);
  int (*mdns_narv)();
  void (*registerPCto8260)(char*);
  void (*registerPCtoMFP)(char*);
};

class BridgeFolder : public ::testing::Test {
 protected:
  void TearDown() override;

  // Places the bridge and, unless empty, the built file `component` beside
  // it as the component, then opens the bridge.
  void Open(const std::string& component);

  ScopedMachineRoot root;
  std::filesystem::path folder = root.path() / "C" / "bridge";
  void* library = nullptr;
  BridgeExports bridge{};
};

// A writable copy of a literal for the exports' char* arguments.
inline char* Arg(std::string& text) { return text.data(); }
