// A printer's stored DEVMODE as the spooler keeps it: the public part with
// the private part right after it, as settings stored without Unidrv's own
// part are (its items then open at their first values).
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/oemdev.h"
#include "platform/gdi/devmode.h"

inline std::vector<BYTE> StoredDevmodeBytes(DEVMODEW dm, const OEMDEV& record) {
  std::vector<BYTE> priv = record.Encode();
  SetOEMDevHeader(priv);
  dm.dmDriverExtra = static_cast<WORD>(priv.size());
  std::vector<BYTE> bytes(sizeof dm + priv.size());
  std::memcpy(bytes.data(), &dm, sizeof dm);
  std::copy(priv.begin(), priv.end(), bytes.begin() + sizeof dm);
  return bytes;
}
