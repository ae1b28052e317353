#include "platform/gdi/text.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/object_table.h"
#include "platform/gdi/text_layout.h"
#include "platform/win/errors.h"

#include FT_OUTLINE_H

namespace {

// Slant of an upright face drawn as italic.
constexpr double kSlant = 0.2;

// Where text coordinates (u along the base line from the text's start, v
// downward from the base line) land on the picture: the alignment's
// reference point (ru, rv) of the text box sits at (x, y), and the base line
// is turned counter-clockwise by the font's angle.
struct Placement {
  double x, y;
  double ru, rv;
  double cosine, sine;

  void ToDevice(double u, double v, double& dx, double& dy) const {
    dx = x + (u - ru) * cosine + (v - rv) * sine;
    dy = y - (u - ru) * sine + (v - rv) * cosine;
  }
  void ToText(double dx, double dy, double& u, double& v) const {
    u = ru + (dx - x) * cosine - (dy - y) * sine;
    v = rv + (dx - x) * sine + (dy - y) * cosine;
  }
};

Placement Place(const RealFont& font, double width, UINT align, int x, int y) {
  double ru = 0;
  if ((align & TA_CENTER) == TA_CENTER) {
    ru = width / 2;
  } else if (align & TA_RIGHT) {
    ru = width;
  }
  double rv = -font.ascent;
  if ((align & TA_BASELINE) == TA_BASELINE) {
    rv = 0;
  } else if (align & TA_BOTTOM) {
    rv = font.descent;
  }
  return {double(x), double(y), ru, rv, std::cos(font.angle), std::sin(font.angle)};
}

// Paints the pixels whose centres lie in the box u0..u1 × v0..v1 of text
// coordinates.
void FillBox(Pixels& pixels, const Placement& at, double u0, double v0, double u1, double v1, COLORREF color) {
  double xs[4], ys[4];
  at.ToDevice(u0, v0, xs[0], ys[0]);
  at.ToDevice(u1, v0, xs[1], ys[1]);
  at.ToDevice(u0, v1, xs[2], ys[2]);
  at.ToDevice(u1, v1, xs[3], ys[3]);
  auto clampTo = [](double v, LONG limit) { return static_cast<LONG>(std::clamp(v, 0.0, double(limit))); };
  LONG left = clampTo(std::floor(*std::min_element(xs, xs + 4)), pixels.Width());
  LONG right = clampTo(std::ceil(*std::max_element(xs, xs + 4)), pixels.Width());
  LONG top = clampTo(std::floor(*std::min_element(ys, ys + 4)), pixels.Height());
  LONG bottom = clampTo(std::ceil(*std::max_element(ys, ys + 4)), pixels.Height());
  for (LONG py = top; py < bottom; ++py) {
    for (LONG px = left; px < right; ++px) {
      double u, v;
      at.ToText(px + 0.5, py + 0.5, u, v);
      if (u >= u0 && u < u1 && v >= v0 && v < v1) pixels.Set(px, py, color);
    }
  }
}

FT_Fixed Fixed16(double v) { return static_cast<FT_Fixed>(std::lround(v * 65536)); }

struct SpanTarget {
  Pixels* pixels;
  COLORREF color;
};

// FreeType's scan lines count upward from the picture's bottom edge.
void BlendSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* target = static_cast<SpanTarget*>(user);
  LONG row = target->pixels->Height() - 1 - y;
  for (int k = 0; k < count; ++k) {
    for (int x = spans[k].x; x < spans[k].x + spans[k].len; ++x) {
      target->pixels->Blend(x, row, target->color, spans[k].coverage);
    }
  }
}

// The glyph's outline is placed on the picture and filled there, clipped to
// it: a glyph larger than the picture costs no more than the picture.
void DrawGlyph(Pixels& pixels, const RealFont& font, const Placement& at, const PlacedGlyph& glyph, COLORREF color) {
  FT_Face face = glyph.face->face;
  double gx, gy;
  at.ToDevice(glyph.u, glyph.v, gx, gy);
  double slant = font.slanted ? kSlant : 0;
  // FreeType's y axis points up: turn counter-clockwise after the slant.
  FT_Matrix matrix{Fixed16(at.cosine), Fixed16(slant * at.cosine - at.sine), Fixed16(at.sine),
                   Fixed16(slant * at.sine + at.cosine)};
  FT_Vector origin{std::lround(gx * 64), std::lround((pixels.Height() - gy) * 64)};
  if (FT_Set_Char_Size(face, std::lround(font.emX * 64), std::lround(font.emY * 64), 72, 72) != 0) return;
  FT_Set_Transform(face, &matrix, &origin);
  bool loaded = FT_Load_Glyph(face, glyph.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
                face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
  FT_Set_Transform(face, nullptr, nullptr);
  if (!loaded) return;
  SpanTarget target{&pixels, color};
  FT_Raster_Params params{};
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = BlendSpans;
  params.user = &target;
  params.clip_box = {0, 0, pixels.Width(), pixels.Height()};
  FT_Outline_Render(FontLibrary(), &face->glyph->outline, &params);
}

void DrawLine(Pixels& pixels, const Placement& at, double width, const std::optional<Band>& band, COLORREF color) {
  if (band) FillBox(pixels, at, 0, band->top, width, band->top + band->height, color);
}

}  // namespace

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
  DcPtr state = FindDc(dc);
  if (!state) return FALSE;
  if (count < 0 || (count > 0 && !text)) return FailWith(ERROR_INVALID_PARAMETER);
  Pixels* pixels = DrawingPixels(*state);
  auto* font = ObjectAs<FontObject>(state->font.object);
  if (!pixels || !font) return FailWith(ERROR_INVALID_HANDLE);
  std::lock_guard guard(FontLock());
  auto real = RealizeFont(font->logFont);
  if (!real) return FailWith(ERROR_INVALID_HANDLE);
  TextLayout layout = LayOutText(*real, std::u16string_view(text, static_cast<size_t>(count)));
  Placement at = Place(*real, layout.width, state->textAlign, x, y);
  if (state->bkMode == OPAQUE) {
    FillBox(*pixels, at, 0, -real->ascent, layout.width, real->descent, state->bkColor);
  }
  for (const PlacedGlyph& glyph : layout.glyphs) DrawGlyph(*pixels, *real, at, glyph, state->textColor);
  DrawLine(*pixels, at, layout.width, real->underline, state->textColor);
  DrawLine(*pixels, at, layout.width, real->strikeOut, state->textColor);
  return TRUE;
}
