// The device tree's and the simulated printer's state files, which a person
// may edit: what the tree reads from its file, it must write back and read
// again unchanged; the printer's file, when it reads, is written back with
// every line that is not a setting and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/sim_printer_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string text = DeviceTreeText(ParseDeviceTree(input));
  if (DeviceTreeText(ParseDeviceTree(text)) != text) abort();

  const SimPrinterRead printer = ReadSimPrinterText(input);
  if (!printer.unreadable) {
    const std::string written = SimPrinterText(printer.state);
    const SimPrinterRead reread = ReadSimPrinterText(written);
    if (reread.unreadable || SimPrinterText(reread.state) != written ||
        reread.state.keptLines != printer.state.keptLines) {
      abort();
    }
  }
  return 0;
}
