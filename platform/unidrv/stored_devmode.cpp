#include "platform/unidrv/sim/stored_devmode.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr size_t kDmSizeOffset = offsetof(DEVMODEW, dmSize);
constexpr size_t kDmDriverExtraOffset = offsetof(DEVMODEW, dmDriverExtra);
constexpr SHORT kDefaultDpi = 600;
constexpr SHORT kA4Width = 2100;
constexpr SHORT kA4Length = 2970;

WORD WordAt(const std::vector<BYTE>& bytes, size_t offset) {
  return static_cast<WORD>(bytes[offset] | (bytes[offset + 1] << 8));
}

}  // namespace

std::optional<StoredDevmode> SplitStoredDevmode(const std::vector<BYTE>& bytes) {
  if (bytes.size() < kDmDriverExtraOffset + sizeof(WORD)) return std::nullopt;
  size_t publicSize = WordAt(bytes, kDmSizeOffset);
  size_t privateSize = WordAt(bytes, kDmDriverExtraOffset);
  if (publicSize < kDmDriverExtraOffset + sizeof(WORD) || publicSize + privateSize > bytes.size()) return std::nullopt;
  StoredDevmode stored;
  std::memcpy(&stored.publicDM, bytes.data(), std::min(publicSize, sizeof(DEVMODEW)));
  stored.publicDM.dmSize = sizeof(DEVMODEW);
  stored.publicDM.dmDriverExtra = 0;
  stored.privateDM.assign(bytes.begin() + static_cast<ptrdiff_t>(publicSize),
                          bytes.begin() + static_cast<ptrdiff_t>(publicSize + privateSize));
  return stored;
}

std::vector<BYTE> JoinStoredDevmode(const DEVMODEW& publicDM, const std::vector<BYTE>& privateDM) {
  DEVMODEW head = publicDM;
  head.dmSize = sizeof(DEVMODEW);
  head.dmDriverExtra = static_cast<WORD>(privateDM.size());
  std::vector<BYTE> bytes(sizeof head + privateDM.size());
  std::memcpy(bytes.data(), &head, sizeof head);
  std::copy(privateDM.begin(), privateDM.end(), bytes.begin() + sizeof head);
  return bytes;
}

DEVMODEW DefaultDevmode(const std::u16string& deviceName) {
  DEVMODEW dm{};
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
