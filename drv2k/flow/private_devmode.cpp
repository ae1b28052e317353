/*
 * Decodes and encodes the private record in place in the host's memory, with RecordBytes setting
 * the bounds for both directions.
 */
#include "drv2k/flow/private_devmode.h"

#include <algorithm>
#include <span>

#include "common/le_bytes.h"

namespace {

// As far as both the record's own size and this build's record reach.
std::span<BYTE> RecordBytes(PDEVOBJ pdevobj) {
  if (pdevobj == nullptr || pdevobj->pOEMDM == nullptr) return {};
  auto* bytes = static_cast<BYTE*>(pdevobj->pOEMDM);
  const DWORD size = GetLe<DWORD>(std::span<const BYTE>(bytes, sizeof(DWORD)), 0);
  // A size too small for the header yields an empty span, so the write does nothing.
  if (size < sizeof(OEM_DMEXTRAHEADER)) return {};
  return {bytes, std::min<size_t>(size, OEMDEV_BUILD_SIZE)};
}

}  // namespace

OEMDEV ReadPrivateDevmode(PDEVOBJ pdevobj) { return OEMDEV::Decode(RecordBytes(pdevobj)); }

void WritePrivateDevmode(PDEVOBJ pdevobj, const OEMDEV& oemdev) {
  const std::span<BYTE> bytes = RecordBytes(pdevobj);
  if (!bytes.empty()) oemdev.EncodeInto(bytes);
}
