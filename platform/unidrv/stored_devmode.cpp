/*
 * Converts printer settings between one flat run of bytes and their three parts, which lie in this
 * order: the public DEVMODEW, Unidrv's selections, the private bytes. SplitStoredDevmode checks
 * the stored sizes against the buffer before it copies from the parts, and gives nothing when they
 * do not fit. JoinStoredDevmode lays the parts out in the same order and works the sizes out
 * afresh. DefaultDevmode builds a public part from fixed values and a device name.
 */
#include "platform/unidrv/sim/stored_devmode.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr size_t kDmSizeOffset = offsetof(DEVMODEW, dmSize);
constexpr size_t kDmDriverExtraOffset = offsetof(DEVMODEW, dmDriverExtra);
constexpr SHORT kDefaultDpi = 600;
// Paper sizes are in tenths of a millimetre: 2100 by 2970 is 210 mm by 297 mm.
constexpr SHORT kA4Width = 2100;
constexpr SHORT kA4Length = 2970;

// Unidrv's part: its size in bytes, its signature, then one 32-bit
// selection per item.
constexpr size_t kDriverHeaderBytes = 8;
constexpr DWORD kDriverSignature = 0x5644'4E55;  // "UNDV"

// Puts a little-endian value together byte by byte, so the offset needs no alignment. The caller
// makes sure that offset + 1 is still inside the vector.
WORD WordAt(const std::vector<BYTE>& bytes, size_t offset) {
  return static_cast<WORD>(bytes[offset] | (bytes[offset + 1] << 8));
}

DWORD DwordAt(const std::vector<BYTE>& bytes, size_t offset) {
  return static_cast<DWORD>(WordAt(bytes, offset)) | static_cast<DWORD>(WordAt(bytes, offset + 2)) << 16;
}

void PutDword(std::vector<BYTE>& bytes, DWORD value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(value >> shift));
}

// The size of Unidrv's part at `offset`: 0 when the bytes there are not
// one (settings stored without it), nothing when it claims more than
// `end` holds.
std::optional<size_t> DriverPartSize(const std::vector<BYTE>& bytes, size_t offset, size_t end) {
  // The signature is read only once eight bytes are known to be there. With 0 the whole extra area
  // counts as private bytes.
  if (end - offset < kDriverHeaderBytes || DwordAt(bytes, offset + 4) != kDriverSignature) return 0;
  const size_t size = DwordAt(bytes, offset);
  // The size includes its own header: 8 means no selections, 20 means (20 - 8) / 4 = 3. A size of
  // 22 is refused, as it would end inside a selection.
  if (size < kDriverHeaderBytes || size > end - offset || size % sizeof(DWORD) != 0) return std::nullopt;
  return size;
}

}  // namespace

std::optional<StoredDevmode> SplitStoredDevmode(const std::vector<BYTE>& bytes) {
  if (bytes.size() < kDmDriverExtraOffset + sizeof(WORD)) return std::nullopt;
  size_t publicSize = WordAt(bytes, kDmSizeOffset);
  size_t privateSize = WordAt(bytes, kDmDriverExtraOffset);
  // A public part has to reach past both size fields. Bytes beyond the two sizes together are
  // tolerated and ignored.
  if (publicSize < kDmDriverExtraOffset + sizeof(WORD) || publicSize + privateSize > bytes.size()) return std::nullopt;
  const size_t end = publicSize + privateSize;
  const std::optional<size_t> driverSize = DriverPartSize(bytes, publicSize, end);
  if (!driverSize) return std::nullopt;
  StoredDevmode stored;
  // A shorter public part leaves the later fields as the new StoredDevmode has them; a longer one
  // is cut.
  std::memcpy(&stored.publicDM, bytes.data(), std::min(publicSize, sizeof(DEVMODEW)));
  stored.publicDM.dmSize = sizeof(DEVMODEW);
  stored.publicDM.dmDriverExtra = 0;
  // With a driver size of 0 the start already lies past the bound, so nothing is read.
  for (size_t at = publicSize + kDriverHeaderBytes; at < publicSize + *driverSize; at += sizeof(DWORD))
    stored.driverSelections.push_back(static_cast<LONG>(DwordAt(bytes, at)));
  stored.privateDM.assign(bytes.begin() + static_cast<ptrdiff_t>(publicSize + *driverSize),
                          bytes.begin() + static_cast<ptrdiff_t>(end));
  return stored;
}

std::vector<BYTE> JoinStoredDevmode(const DEVMODEW& publicDM, const std::vector<LONG>& driverSelections,
                                    const std::vector<BYTE>& privateDM) {
  std::vector<BYTE> driverPart;
  PutDword(driverPart, static_cast<DWORD>(kDriverHeaderBytes + driverSelections.size() * sizeof(DWORD)));
  PutDword(driverPart, kDriverSignature);
  for (LONG selection : driverSelections) PutDword(driverPart, static_cast<DWORD>(selection));
  DEVMODEW head = publicDM;
  head.dmSize = sizeof(DEVMODEW);
  // Unidrv's part counts as driver extra too, which is why the split has to find it by its
  // signature.
  head.dmDriverExtra = static_cast<WORD>(driverPart.size() + privateDM.size());
  std::vector<BYTE> bytes(sizeof head + driverPart.size() + privateDM.size());
  std::memcpy(bytes.data(), &head, sizeof head);
  const auto driverAt = bytes.begin() + sizeof head;
  // The inner copy returns the position just behind Unidrv's part, where the private bytes begin.
  std::copy(privateDM.begin(), privateDM.end(), std::copy(driverPart.begin(), driverPart.end(), driverAt));
  return bytes;
}

DEVMODEW DefaultDevmode(const std::u16string& deviceName) {
  DEVMODEW dm{};
  // One character is held back, so a long name is cut and still ends in a zero.
  std::copy_n(deviceName.begin(), std::min(deviceName.size(), CCHDEVICENAME - 1), dm.dmDeviceName);
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES |
                DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX | DM_YRESOLUTION | DM_COLLATE;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmPaperWidth = kA4Width;
  dm.dmPaperLength = kA4Length;
  dm.dmScale = 100;
  dm.dmCopies = 1;
  dm.dmPrintQuality = dm.dmYResolution = kDefaultDpi;
  // The driver renders in colour and halftones to one bit itself.
  dm.dmColor = DMCOLOR_COLOR;
  dm.dmDuplex = DMDUP_SIMPLEX;
  dm.dmCollate = DMCOLLATE_FALSE;
  return dm;
}
