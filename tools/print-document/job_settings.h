// The job's DEVMODEs: the printer's stored ones, or defaults, with the
// command line's choices over them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/devmode.h"
#include "tools/print-document/options.h"

struct StoredDevmode {
  DEVMODEW publicDM{};
  std::vector<BYTE> privateDM;  // empty when the printer stores none
};

// A stored DEVMODE (a public DEVMODE followed by dmDriverExtra bytes of
// private part); nothing when the bytes cannot hold what they claim.
std::optional<StoredDevmode> SplitStoredDevmode(const std::vector<BYTE>& bytes);

// The public DEVMODE of a printer without stored settings.
DEVMODEW DefaultDevmode(const std::u16string& deviceName);

void ApplyOptions(const PrintOptions& options, DEVMODEW& devmode);

// The choices the plug-in's private part carries too: resolution and copies,
// and manual duplex when asked for (else the stored setting stays).
void ApplyToPrivate(const DEVMODEW& devmode, bool manualDuplex, std::span<BYTE> privateDM);
