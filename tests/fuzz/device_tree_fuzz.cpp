// The device tree's state file, which a person may edit: what the tree reads
// from it, it must write back and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/devices/sim/device_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = DeviceTreeText(ParseDeviceTree(std::string_view(reinterpret_cast<const char*>(data), size)));
  if (DeviceTreeText(ParseDeviceTree(text)) != text) abort();
  return 0;
}
