// INF files come with driver packages from anywhere: every reading of them
// must hold, and the models found must name their install section and id.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/devices/sim/inf_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const InfFile inf = ParseInf(std::string_view(reinterpret_cast<const char*>(data), size));
  InfSetupClass(inf);
  for (const InfDriver& driver : InfDrivers(inf)) {
    if (driver.installSection.empty() || driver.hardwareId.empty()) abort();
    InfCopyFiles(inf, driver.installSection);
  }
  return 0;
}
