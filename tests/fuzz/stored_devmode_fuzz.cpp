// A printer's stored settings, which a person may edit in the spooler's
// state file: any bytes. Settings that split join back into bytes that split
// the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/unidrv/sim/stored_devmode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<BYTE> bytes(data, data + size);
  const std::optional<StoredDevmode> stored = SplitStoredDevmode(bytes);
  if (!stored) return 0;
  if (stored->publicDM.dmSize != sizeof(DEVMODEW) || stored->publicDM.dmDriverExtra != 0) abort();
  // The driver's bytes are counted in a WORD.
  if (8 + stored->driverSelections.size() * 4 + stored->privateDM.size() > 0xFFFF) return 0;
  const std::optional<StoredDevmode> again =
      SplitStoredDevmode(JoinStoredDevmode(stored->publicDM, stored->driverSelections, stored->privateDM));
  if (!again || again->driverSelections != stored->driverSelections || again->privateDM != stored->privateDM) abort();
  return 0;
}
