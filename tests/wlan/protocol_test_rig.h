// A machine with a USB printer of one model plugged in, its simulated
// printer's state at hand, and a virtual clock, for the channel and the
// Wi-Fi exchanges.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/sim_printer.h"
#include "platform/win/clock.h"
#include "platform/win/sim/clock.h"
#include "platform/win/sim/testing.h"

inline constexpr char16_t kRigVid[] = u"1A86";
inline constexpr char16_t kRigPid[] = u"7584";
inline constexpr char16_t kRigPrinter[] = u"lab";

class PrinterRig : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Plug(kRigVid, kRigPid, u"0001", kRigPrinter)); }

  static bool Plug(std::u16string_view vid, std::u16string_view pid, std::u16string_view serial,
                   std::u16string_view printer) {
    DeviceNode node = MakeUsbPrinterNode(vid, pid, serial);
    node.simulatedPrinter = printer;
    return AddOrReplaceDevice(node);
  }

  static SimPrinterState Printer() { return LoadSimPrinter(kRigPrinter); }
  static void SetPrinter(const SimPrinterState& state) { ASSERT_TRUE(SaveSimPrinter(kRigPrinter, state)); }
  static void Script(std::initializer_list<const char*> steps) {
    SimPrinterState state = Printer();
    for (const char* step : steps) state.script.push_back(*ParseScriptStep(step));
    SetPrinter(state);
  }

  ScopedMachineRoot root_;
  VirtualClock clock_;
};
