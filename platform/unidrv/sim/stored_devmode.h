// A printer's stored settings as the spooler keeps them: a public DEVMODE
// followed by dmDriverExtra bytes of the plug-in's private part. Both hosts,
// the print job and the property sheet, read and write this form.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/devmode.h"

struct StoredDevmode {
  DEVMODEW publicDM{};
  std::vector<BYTE> privateDM;  // empty when the printer stores none
};

// A stored DEVMODE; nothing when the bytes cannot hold what they claim.
std::optional<StoredDevmode> SplitStoredDevmode(const std::vector<BYTE>& bytes);
// The stored form of a public DEVMODE and its private part.
std::vector<BYTE> JoinStoredDevmode(const DEVMODEW& publicDM, const std::vector<BYTE>& privateDM);

// The public DEVMODE of a printer without stored settings: A4 portrait at
// 600 dpi, one copy, simplex.
DEVMODEW DefaultDevmode(const std::u16string& deviceName);
