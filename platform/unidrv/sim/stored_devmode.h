// A printer's stored settings as the spooler keeps them: a public DEVMODE
// followed by dmDriverExtra bytes, Unidrv's own part first and the
// plug-in's private part after it. Both hosts, the print job and the
// property sheet, read and write this form.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/devmode.h"

struct StoredDevmode {
  DEVMODEW publicDM{};
  // Unidrv's part: the selections of the model's items that the public
  // DEVMODE has no field for, in the order of the option tree; empty when
  // the settings were stored without it.
  std::vector<LONG> driverSelections;
  std::vector<BYTE> privateDM;  // empty when the printer stores none
};

// A stored DEVMODE; nothing when the bytes cannot hold what they claim.
// Settings stored before Unidrv kept its own part hold only the plug-in's
// part after the public DEVMODE, and are read so.
std::optional<StoredDevmode> SplitStoredDevmode(const std::vector<BYTE>& bytes);
// The stored form of a public DEVMODE, Unidrv's selections and the
// plug-in's private part.
std::vector<BYTE> JoinStoredDevmode(const DEVMODEW& publicDM, const std::vector<LONG>& driverSelections,
                                    const std::vector<BYTE>& privateDM);

// The public DEVMODE of a printer without stored settings: A4 portrait at
// 600 dpi, one copy, simplex.
DEVMODEW DefaultDevmode(const std::u16string& deviceName);
