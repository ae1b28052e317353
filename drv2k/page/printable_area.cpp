/*
 * Turns a paper index and the DEVMODE's two resolutions into a page size in dots and rows. A size
 * is looked up at 1200 dpi and scaled separately in each direction; an empty result tells the
 * caller to keep the size it already has.
 */
#include "drv2k/page/printable_area.h"

namespace {

constexpr LONG kTableDpi = 1200;
constexpr int kFirstIndexWithoutSize = 27;

// 300, 600 and 1200 dpi divide the table's resolution; another resolution
// scales in proportion instead of by a rounded divisor.
std::optional<LONG> AtResolution(WORD dots, SHORT dpi) {
  // The upper bound also keeps the product below in range: 65535 x 1200 is 78,642,000, which fits
  // a 32-bit LONG.
  if (dpi <= 0 || dpi > kTableDpi) return std::nullopt;
  // Multiplying before dividing keeps the proportion, and the remainder is cut: 9520 dots give
  // 4760 at 600 dpi and 3173 at 400 dpi.
  return static_cast<LONG>(dots) * dpi / kTableDpi;
}

}  // namespace

const PrintableArea PrintableAreaTable[46] = {
    {9520, 13628},  {13552, 19360}, {6592, 9520},   {11664, 16720}, {8192, 11740}, {9792, 12800}, {6120, 9720},
    {9120, 12120},  {10010, 15316}, {12720, 19920}, {8416, 12316},  {9636, 15306}, {8814, 12352}, {4544, 6592},
    {5632, 8192},   {5978, 8814},   {4016, 8032},   {9522, 6594},   {8576, 6016},  {4168, 8520},  {4468, 10920},
    {4716, 9912},   {7172, 10336},  {4904, 7172},   {7832, 11330},  {14220, 21120}, {15016, 20920}, {9440, 13552},
    {9440, 13552},  {9440, 13552},  {9440, 13552},  {9440, 13552},  {9440, 13552},  {9440, 13552}, {9440, 13552},
    {9440, 13552},  {9440, 13552},  {9440, 13552},  {9440, 13552},  {9440, 13552},  {9440, 13552}, {9440, 13552},
    {9440, 13552},  {9440, 13552},  {9440, 13552},  {9440, 13552},
};

std::optional<SIZEL> PrintableAreaAt(int paperIndex, const DEVMODEW& dm) {
  // This test keeps the index inside the table and away from its placeholder entries.
  if (paperIndex < 0 || paperIndex >= kFirstIndexWithoutSize) return std::nullopt;
  const PrintableArea& area = PrintableAreaTable[paperIndex];
  const std::optional<LONG> width = AtResolution(area.width, dm.dmPrintQuality);
  const std::optional<LONG> height = AtResolution(area.height, dm.dmYResolution);
  // One unusable resolution discards both values, so a half-scaled size never goes out.
  if (!width || !height) return std::nullopt;
  return SIZEL{*width, *height};
}
