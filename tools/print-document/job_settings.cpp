#include "tools/print-document/job_settings.h"

#include <algorithm>
#include <cstring>

#include "common/le_bytes.h"
#include "common/oemdev.h"

namespace {

constexpr size_t kDmSizeOffset = offsetof(DEVMODEW, dmSize);
constexpr size_t kDmDriverExtraOffset = offsetof(DEVMODEW, dmDriverExtra);
constexpr SHORT kDefaultDpi = 600;

}  // namespace

std::optional<StoredDevmode> SplitStoredDevmode(const std::vector<BYTE>& bytes) {
  std::span<const BYTE> record(bytes);
  if (record.size() < kDmDriverExtraOffset + sizeof(WORD)) return std::nullopt;
  size_t publicSize = GetLe<WORD>(record, kDmSizeOffset);
  size_t privateSize = GetLe<WORD>(record, kDmDriverExtraOffset);
  if (publicSize < kDmDriverExtraOffset + sizeof(WORD) || publicSize + privateSize > record.size()) return std::nullopt;
  StoredDevmode stored;
  std::memcpy(&stored.publicDM, record.data(), std::min(publicSize, sizeof(DEVMODEW)));
  stored.publicDM.dmSize = sizeof(DEVMODEW);
  stored.publicDM.dmDriverExtra = 0;
  stored.privateDM.assign(record.begin() + static_cast<ptrdiff_t>(publicSize),
                          record.begin() + static_cast<ptrdiff_t>(publicSize + privateSize));
  return stored;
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
  dm.dmPaperWidth = A4_WIDTH;
  dm.dmPaperLength = A4_LENGTH;
  dm.dmScale = 100;
  dm.dmCopies = 1;
  dm.dmPrintQuality = dm.dmYResolution = kDefaultDpi;
  // The driver renders in colour and halftones to one bit itself.
  dm.dmColor = DMCOLOR_COLOR;
  dm.dmDuplex = DMDUP_SIMPLEX;
  dm.dmCollate = DMCOLLATE_FALSE;
  return dm;
}

void ApplyOptions(const PrintOptions& options, DEVMODEW& dm) {
  if (options.paper) {
    dm.dmPaperSize = options.paper->dmPaper;
    dm.dmPaperWidth = options.paper->width;
    dm.dmPaperLength = options.paper->length;
  }
  if (options.landscape) dm.dmOrientation = *options.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (options.dpi) dm.dmPrintQuality = dm.dmYResolution = *options.dpi;
  if (options.copies) dm.dmCopies = *options.copies;
  if (options.duplex) dm.dmDuplex = *options.duplex;
}

void ApplyToPrivate(const DEVMODEW& devmode, bool manualDuplex, std::span<BYTE> privateDM) {
  OEMDEV record = OEMDEV::Decode(privateDM);
  if (devmode.dmPrintQuality > 0) record.Resolution = devmode.dmPrintQuality;
  record.Copies = devmode.dmCopies;
  if (manualDuplex) record.DSided = 1;
  record.EncodeInto(privateDM);
}
