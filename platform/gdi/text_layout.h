// Shaping a text into placed glyphs on one base line (inside the facet
// only). Characters the font lacks are taken from fallback faces; each run of
// one face is shaped on its own, so Arabic comes out joined and right to left.
#pragma once

#include <string_view>
#include <vector>

#include "platform/gdi/font_face.h"

struct PlacedGlyph {
  const LoadedFace* face;
  unsigned glyph;
  double u;  // pen position along the base line, pixels from the text's start
  double v;  // pixels below the base line
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  double width = 0;  // the advance of the whole text
};

// The caller holds FontLock().
TextLayout LayOutText(const RealFont& font, std::u16string_view text);
