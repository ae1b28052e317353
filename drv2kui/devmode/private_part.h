// The private DEVMODE part that Unidrv keeps for a sheet, reached through
// the pointer it hands the plug-in: a record of this plug-in's size.
#pragma once

#include <span>

#include "common/oemdev.h"

inline std::span<BYTE> PrivatePart(PVOID pOEMDM) {
  if (pOEMDM == nullptr) return {};
  return {static_cast<BYTE*>(pOEMDM), OEMDEV_BUILD_SIZE};
}

inline OEMDEV ReadPrivatePart(PVOID pOEMDM) { return OEMDEV::Decode(PrivatePart(pOEMDM)); }

// Reads, changes and writes back the private part; without one the change
// still runs (for what it does elsewhere) on a record that is dropped.
template <class Change>
void ChangePrivatePart(PVOID pOEMDM, Change&& change) {
  std::span<BYTE> bytes = PrivatePart(pOEMDM);
  OEMDEV record = OEMDEV::Decode(bytes);
  change(record);
  if (!bytes.empty()) record.EncodeInto(bytes);
}
