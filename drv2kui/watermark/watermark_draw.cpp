/*
 * Turns the watermark settings into the one-bit picture of one file. DrawWaterMarkImage reserves
 * the result, derives font and colour from the settings, paints the text on a white 24-bit surface
 * in memory and lets ReduceWaterMark fill the result from those pixels. A failed step ends the
 * work with an empty optional, so a caller gets either a finished picture or none.
 */
#include "drv2kui/watermark/watermark_draw.h"

#include <new>
#include <span>

#include "common/debug_output.h"
#include "common/text_units.h"
#include "drv2kui/watermark/tone_table.h"
#include "drv2kui/watermark/watermark_reduce.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text.h"
#include "platform/holders/gdi_holder.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A cleared picture of the file's size, or nothing when memory is short.
std::optional<std::vector<BYTE>> ClearedImage(const WaterMarkFile& file) {
  // The cast makes the product size_t, wider than a 32-bit LONG on 64-bit builds. Zero bits are
  // white in the file's palette, so the cleared picture is a blank page.
  try {
    return std::vector<BYTE>(WaterMarkRowBytes(file.width) * static_cast<size_t>(file.height), 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

BITMAPINFO SurfaceInfo(const WaterMarkFile& file) {
  BITMAPINFO info{};
  // A positive height makes the surface bottom-up: the first row in memory is the lowest one of
  // the page.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), file.width, file.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  return info;
}

// Whitens the whole surface selected into dc and draws the text once with
// the top middle of its box on the file's origin.
bool PaintText(HDC dc, HBRUSH white, const WaterMarkFile& file, std::u16string_view text, COLORREF color) {
  const RECT all{0, 0, file.width, file.height};
  FillRect(dc, &all, white);
  SetBkColor(dc, kWhite);
  SetBkMode(dc, OPAQUE);
  SetTextColor(dc, color);
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  return TextOutW(dc, file.x, file.y, text.data(), static_cast<int>(text.size()));
}

// The halving of the font height rounds down, also below 0.
LONG HalfRoundedDown(LONG value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

}  // namespace

LOGFONTW WaterMarkLogFont(const PRINTINGOPTIONS& wm) {
  LOGFONTW font{};
  // Size 25 gives 125 / 2 = 62, plus 210 = 272 dots high and 136 wide. The escapement below counts
  // tenths of a degree, hence the factor 10.
  font.lfHeight = HalfRoundedDown(wm.fontsize * 5) + 210;
  font.lfWidth = font.lfHeight / 2;
  font.lfEscapement = wm.angle * 10;
  font.lfWeight = wm.bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = wm.italic;
  font.lfUnderline = wm.underline;
  font.lfStrikeOut = wm.strikeout;
  font.lfCharSet = DEFAULT_CHARSET;
  SetFieldText(font.lfFaceName, FieldText(wm.fontname));
  return font;
}

COLORREF WaterMarkTextColor(const PRINTINGOPTIONS& wm) {
  if (wm.intensity >= 100) return wm.fontcolor;
  const COLORREF color = WaterMarkToneColor(wm.fontcolor, wm.intensity);
  DbgOutW(u"...Out Color = 0x%0x\n", color);
  return color;
}

std::optional<std::vector<BYTE>> DrawWaterMarkImage(const WaterMarkFile& file, const PRINTINGOPTIONS& wm) {
  std::optional<std::vector<BYTE>> image = ClearedImage(file);
  if (!image) return std::nullopt;
  const LOGFONTW logFont = WaterMarkLogFont(wm);
  const COLORREF color = WaterMarkTextColor(wm);

  DcHolder display(CreateICW(u"DISPLAY", nullptr, nullptr, nullptr));
  if (!display.Valid()) return std::nullopt;
  DcHolder dc(CreateCompatibleDC(display.get()));
  GdiObjectHolder<HFONT> font(CreateFontIndirectW(&logFont));
  GdiObjectHolder<HBRUSH> white(CreateSolidBrush(kWhite));
  const BITMAPINFO info = SurfaceInfo(file);
  void* bits = nullptr;
  // Without a valid dc no surface is attempted; the holder takes null and the joint check below
  // rejects it.
  GdiObjectHolder<HBITMAP> surface(
      dc.Valid() ? CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr);
  if (!dc.Valid() || !font.Valid() || !white.Valid() || !surface.Valid() || bits == nullptr) return std::nullopt;
  // Declared after dc, font and surface, the selections are destroyed before them, while the
  // objects they refer to still exist.
  SelectionHolder surfaceSelected(dc.get(), surface.get());
  SelectionHolder fontSelected(dc.get(), font.get());
  if (!surfaceSelected.Valid() || !fontSelected.Valid()) return std::nullopt;

  if (!PaintText(dc.get(), white.get(), file, FieldText(wm.text), color)) return std::nullopt;
  // The pixels belong to the surface, so they must be reduced before it is released; image has its
  // own memory and outlives it.
  const std::span<const BYTE> pixels(static_cast<const BYTE*>(bits), WaterMarkSurfaceBytes(file.width, file.height));
  ReduceWaterMark(pixels, file.width, file.height, file.order, *image);
  return image;
}
