/*
 * Turns a text into glyphs with positions along one base line. The text is cut into runs that
 * share a face, each run is shaped by HarfBuzz from its own zero, and LayOutText then puts the
 * runs side by side and adds up their widths. The shaper objects belong to the shared faces and
 * are rescaled during shaping, which is why the caller must hold the font lock throughout.
 */
#include "platform/gdi/text_layout.h"

#include <algorithm>
#include <cmath>

namespace {

struct Run {
  const LoadedFace* face;
  size_t start;  // UTF-16 units
  size_t end;
};

struct ShapedRun {
  std::vector<PlacedGlyph> glyphs;  // u from the run's start
  double width = 0;
  hb_direction_t direction = HB_DIRECTION_LTR;
  bool strong = false;  // holds letters of a script, not only spaces, digits or marks
};

// Moves i past the character it reads, by one unit or by two for a surrogate pair. A surrogate
// without its partner becomes U+FFFD, so the caller's loop still moves on.
char32_t NextCodePoint(std::u16string_view text, size_t& i) {
  char16_t unit = text[i++];
  if (unit >= 0xD800 && unit <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
    char32_t low = text[i++];
    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (low - 0xDC00);
  }
  return (unit >= 0xD800 && unit <= 0xDFFF) ? char32_t{0xFFFD} : char32_t{unit};
}

hb_script_t ScriptOf(char32_t c) { return hb_unicode_script(hb_unicode_funcs_get_default(), c); }

bool IsCommon(char32_t c) {
  hb_script_t script = ScriptOf(c);
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

bool IsChinese(char32_t c) {
  switch (ScriptOf(c)) {
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_BOPOMOFO:
    case HB_SCRIPT_HANGUL: return true;
    // Ideographic punctuation and full-width forms often have the common script, so their blocks
    // are tested by range.
    default: return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
  }
}

// The face a character is drawn with: spaces and punctuation stay with the
// face of the run they stand in, so a run of Arabic words is shaped whole.
const LoadedFace* FaceFor(char32_t c, const LoadedFace* current, const LoadedFace* own) {
  if (current && IsCommon(c) && HasGlyph(*current, c)) return current;
  if (HasGlyph(*own, c)) return own;
  FallbackKind order[2] = {FallbackKind::Other, FallbackKind::Chinese};
  if (IsChinese(c)) std::swap(order[0], order[1]);
  for (FallbackKind kind : order) {
    const LoadedFace* fallback = OpenFace(FallbackFile(kind));
    if (fallback && HasGlyph(*fallback, c)) return fallback;
  }
  // No face has the character, so the font's own face draws its missing-glyph shape; the result is
  // never null.
  return own;
}

std::vector<Run> SplitRuns(const LoadedFace* own, std::u16string_view text) {
  std::vector<Run> runs;
  size_t i = 0;
  while (i < text.size()) {
    size_t start = i;
    const LoadedFace* current = runs.empty() ? nullptr : runs.back().face;
    const LoadedFace* face = FaceFor(NextCodePoint(text, i), current, own);
    // At the start current is null and cannot equal the face found, so runs.back() is used only
    // when a run exists.
    if (face == current) {
      runs.back().end = i;
    } else {
      runs.push_back({face, start, i});
    }
  }
  return runs;
}

ShapedRun Shape(const RealFont& font, std::u16string_view text, const Run& run) {
  hb_buffer_t* buffer = hb_buffer_create();
  // HarfBuzz gets the whole text with the run marked inside it, so letters at the run's edges are
  // shaped with their neighbours in view.
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
                      static_cast<unsigned>(run.start), static_cast<int>(run.end - run.start));
  hb_buffer_guess_segment_properties(buffer);
  ShapedRun shaped;
  shaped.direction = hb_buffer_get_direction(buffer);
  hb_script_t script = hb_buffer_get_script(buffer);
  shaped.strong = script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
  // Left-to-right text is set with the plain advances, without kerning or
  // ligatures; joining scripts keep their forms and ligatures.
  hb_feature_t plain[2];
  hb_feature_from_string("-kern", -1, &plain[0]);
  hb_feature_from_string("-liga", -1, &plain[1]);
  bool ltr = shaped.direction == HB_DIRECTION_LTR;
  hb_font_t* shaper = run.face->shaper;
  // Scaling by 64 makes HarfBuzz answer in 1/64 pixel, hence the divisions by 64 below. It is set
  // for each run because the face may last have been used at another size.
  hb_font_set_scale(shaper, static_cast<int>(std::lround(font.emX * 64)), static_cast<int>(std::lround(font.emY * 64)));
  hb_shape(shaper, buffer, ltr ? plain : nullptr, ltr ? 2 : 0);
  unsigned count = 0;
  hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  for (unsigned k = 0; k < count; ++k) {
    // After shaping, codepoint holds a glyph index. Offsets shift this glyph alone, while the
    // advance moves the pen; y is negated because HarfBuzz counts upward and v downward.
    shaped.glyphs.push_back({run.face, infos[k].codepoint, shaped.width + positions[k].x_offset / 64.0,
                             -positions[k].y_offset / 64.0});
    shaped.width += positions[k].x_advance / 64.0;
  }
  hb_buffer_destroy(buffer);
  return shaped;
}

}  // namespace

TextLayout LayOutText(const RealFont& font, std::u16string_view text) {
  std::vector<ShapedRun> shaped;
  for (const Run& run : SplitRuns(font.face, text)) shaped.push_back(Shape(font, text, run));
  // The first run with letters sets the paragraph's direction; a
  // right-to-left paragraph shows its runs from the right.
  auto first = std::find_if(shaped.begin(), shaped.end(), [](const ShapedRun& r) { return r.strong; });
  // Only the order of the runs is turned: HarfBuzz already returns the glyphs of a right-to-left
  // run from left to right.
  if (first != shaped.end() && first->direction == HB_DIRECTION_RTL) std::reverse(shaped.begin(), shaped.end());
  TextLayout layout;
  for (const ShapedRun& run : shaped) {
    for (PlacedGlyph glyph : run.glyphs) {
      // After a run 30 pixels wide, a glyph at 5 in the next run lands at 35.
      glyph.u += layout.width;
      layout.glyphs.push_back(glyph);
    }
    layout.width += run.width;
  }
  return layout;
}
