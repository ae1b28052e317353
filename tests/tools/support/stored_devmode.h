// A printer's stored DEVMODE as the spooler keeps it: the public part, then
// Unidrv's part (no stored selections) and the private part.
#pragma once

#include <vector>

#include "common/oemdev.h"
#include "platform/gdi/devmode.h"
#include "platform/unidrv/sim/stored_devmode.h"

inline std::vector<BYTE> StoredDevmodeBytes(const DEVMODEW& dm, const OEMDEV& record) {
  std::vector<BYTE> priv = record.Encode();
  SetOEMDevHeader(priv);
  return JoinStoredDevmode(dm, {}, priv);
}
