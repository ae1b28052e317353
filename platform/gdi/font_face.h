// Font files opened once per process, and a logical font realised on one of
// them: its scale, cell and line metrics (inside the facet only). Callers hold
// FontLock() while they use a face.
#pragma once

#include <mutex>
#include <optional>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "platform/gdi/font.h"
#include "platform/gdi/font_files.h"

struct LoadedFace {
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;
  bool bold = false;
  bool italic = false;
};

std::mutex& FontLock();
// Null when FreeType cannot start.
FT_Library FontLibrary();
// Null when the file cannot be opened or holds no scalable face.
const LoadedFace* OpenFace(const FaceFile& file);
bool HasGlyph(const LoadedFace& face, char32_t c);

// A band of the text box across its whole width, in pixels downward from the
// base line.
struct Band {
  double top = 0;
  double height = 0;
};

struct RealFont {
  const LoadedFace* face = nullptr;
  bool slanted = false;  // an upright file drawn as italic
  double emX = 0;        // pixels per em across
  double emY = 0;        // pixels per em up
  LONG ascent = 0;
  LONG descent = 0;
  double angle = 0;  // radians, counter-clockwise
  std::optional<Band> underline;
  std::optional<Band> strikeOut;
  TEXTMETRICW metrics{};
};

// Nullopt when no face can be found for the font.
std::optional<RealFont> RealizeFont(const LOGFONTW& font);
