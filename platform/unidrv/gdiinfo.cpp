/*
 * Works out the page geometry and the device description of a one-bit black printer from a DEVMODE
 * and a resolution. PaperSides turns the paper for landscape, PrintablePage converts it to dots
 * and rounds down, and UnidrvGdiInfo fills the GDIINFO from both. The arithmetic is in integers,
 * so each division drops its remainder.
 */
#include "platform/unidrv/sim/gdiinfo.h"

namespace {

constexpr LONG kTenthsOfMmPerInch = 254;
constexpr LONG kDotAlignment = 32;
constexpr ULONG GDI_DRIVER_VERSION = 0x5000;
constexpr ULONG DT_RASPRINTER = 2;
constexpr ULONG HT_FLAG_HAS_BLACK_DYE = 0x00000002;
constexpr LDECI4 kLinearGamma = 20000;

LONG Dots(LONG tenthsOfMm, LONG dpi) { return tenthsOfMm * dpi / kTenthsOfMmPerInch; }

// Multiplies before dividing to keep precision: 7008 dots at 600 dpi are 2966 tenths, hence 296
// mm.
ULONG Millimetres(LONG dots, LONG dpi) { return static_cast<ULONG>(dots * kTenthsOfMmPerInch / dpi / 10); }

// The paper's sides in 0.1 mm as the page is drawn: turned for landscape.
SIZEL PaperSides(const DEVMODEW& devmode) {
  SIZEL sides{devmode.dmPaperWidth, devmode.dmPaperLength};
  if (devmode.dmOrientation == DMORIENT_LANDSCAPE) return {sides.cy, sides.cx};
  return sides;
}

}  // namespace

// For example, 2970 tenths at 600 dpi are 7015 dots, cut to 219 * 32 = 7008.
LONG PrintableDots(LONG tenthsOfMm, LONG dpi) {
  if (tenthsOfMm <= 0 || dpi <= 0) return 0;
  return Dots(tenthsOfMm, dpi) / kDotAlignment * kDotAlignment;
}

SIZEL PrintablePage(const DEVMODEW& devmode, LONG dpi) {
  SIZEL sides = PaperSides(devmode);
  return {PrintableDots(sides.cx, dpi), PrintableDots(sides.cy, dpi)};
}

// The dpi must be positive, because Millimetres divides by it.
GDIINFO UnidrvGdiInfo(const DEVMODEW& devmode, LONG dpi) {
  SIZEL page = PrintablePage(devmode, dpi);
  SIZEL sides = PaperSides(devmode);
  GDIINFO gdi{};
  gdi.ulVersion = GDI_DRIVER_VERSION;
  gdi.ulTechnology = DT_RASPRINTER;
  gdi.ulHorzSize = Millimetres(page.cx, dpi);
  gdi.ulVertSize = Millimetres(page.cy, dpi);
  gdi.ulHorzRes = static_cast<ULONG>(page.cx);
  gdi.ulVertRes = static_cast<ULONG>(page.cy);
  gdi.cBitsPixel = 1;
  gdi.cPlanes = 1;
  gdi.ulNumColors = 2;
  gdi.ulLogPixelsX = gdi.ulLogPixelsY = static_cast<ULONG>(dpi);
  gdi.ulAspectX = gdi.ulAspectY = static_cast<ULONG>(dpi);
  gdi.ulAspectXY = static_cast<ULONG>(dpi * 1414 / 1000);  // the diagonal of a square dot
  gdi.xStyleStep = gdi.yStyleStep = 1;
  gdi.denStyleStep = dpi / 50;
  // The whole paper without the rounding to kDotAlignment, so a side can exceed the printable one
  // by up to 31 dots.
  gdi.szlPhysSize = {Dots(sides.cx, dpi), Dots(sides.cy, dpi)};
  gdi.ciDevice.Red = {6400, 3300, 0};
  gdi.ciDevice.Green = {3000, 6000, 0};
  gdi.ciDevice.Blue = {1500, 600, 0};
  gdi.ciDevice.AlignmentWhite = {3127, 3290, 0};
  gdi.ciDevice.RedGamma = gdi.ciDevice.GreenGamma = gdi.ciDevice.BlueGamma = kLinearGamma;
  gdi.ulDevicePelsDPI = static_cast<ULONG>(dpi);
  gdi.ulHTPatternSize = HT_PATSIZE_SUPERCELL_M;
  gdi.ulHTOutputFormat = HT_FORMAT_1BPP;
  gdi.flHTFlags = HT_FLAG_HAS_BLACK_DYE;
  return gdi;
}
