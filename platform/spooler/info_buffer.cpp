/*
 * Packs records and the data they point to by running one fill callback twice, first without a
 * buffer to count bytes, then into the caller's buffer. Both passes advance the same offset, so
 * fill must ask for identical sizes each time.
 */
#include "platform/spooler/sim/info_buffer.h"

#include "platform/win/errors.h"

LPBYTE InfoPacker::Reserve(size_t count, size_t alignment) {
  // Rounds up to the alignment: used_ 13 with alignment 8 gives 20 / 8 * 8 = 16.
  used_ = (used_ + alignment - 1) / alignment * alignment;
  LPBYTE place = buffer_ != nullptr ? buffer_ + used_ : nullptr;
  used_ += count;
  return place;
}

LPWSTR InfoPacker::PutString(std::u16string_view text) {
  LPBYTE place = Reserve((text.size() + 1) * sizeof(WCHAR), alignof(WCHAR));
  if (place == nullptr) return nullptr;
  std::memcpy(place, text.data(), text.size() * sizeof(WCHAR));
  std::memset(place + text.size() * sizeof(WCHAR), 0, sizeof(WCHAR));
  return reinterpret_cast<LPWSTR>(place);
}

LPBYTE InfoPacker::PutBytes(const BYTE* bytes, size_t count) {
  if (count == 0) return nullptr;
  LPBYTE place = Reserve(count, 8);
  if (place != nullptr) std::memcpy(place, bytes, count);
  return place;
}

BOOL PackInfo(LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded, size_t recordCount, size_t recordSize,
              const std::function<void(InfoPacker&)>& fill) {
  InfoPacker measure(nullptr, recordCount, recordSize);
  fill(measure);
  DWORD needed = static_cast<DWORD>(measure.Used());
  if (pcbNeeded != nullptr) *pcbNeeded = needed;
  // An empty answer needs 0 bytes and succeeds even with a null buffer.
  if (needed > 0 && (buffer == nullptr || cbBuf < needed)) return FailWith(ERROR_INSUFFICIENT_BUFFER);
  InfoPacker write(buffer, recordCount, recordSize);
  fill(write);
  return TRUE;
}
