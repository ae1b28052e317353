/*
 * Turns a logical font into a scaled font on an opened file. RealizeFont gets a file from
 * FaceFileFor, OpenFace opens it or finds it in the process-wide map, and DesignOf reads its
 * measures in font units. The requested height and width then fix the pixels per em, from which
 * the cell, line bands and metrics follow. The library and the map are shared but not locked here,
 * so callers must already hold FontLock.
 */
#include "platform/gdi/font_face.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace {

// Cell height of a font that asks for none.
constexpr double kDefaultCellHeight = 16;
// Larger requests are drawn at this many pixels.
constexpr double kLargestPixels = 32767;
constexpr LONG kScreenDpi = 96;

// The face's design metrics in font units.
struct Design {
  double unitsPerEm;
  double winAscent;
  double winDescent;
  double averageWidth;
  double strikePosition;
  double strikeSize;
};

Design DesignOf(FT_Face face) {
  // These values from the face itself stand in when the OS/2 table is absent. FreeType's descender
  // is negative below the base line, hence the sign change.
  Design d{double(face->units_per_EM), double(face->ascender), double(-face->descender),
           double(face->max_advance_width) / 2, double(face->ascender) / 4, double(face->underline_thickness)};
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF.
  if (os2 && os2->version != 0xFFFF) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      d.winAscent = os2->usWinAscent;
      d.winDescent = os2->usWinDescent;
    }
    if (os2->xAvgCharWidth > 0) d.averageWidth = os2->xAvgCharWidth;
    d.strikePosition = os2->yStrikeoutPosition;
    d.strikeSize = os2->yStrikeoutSize;
  }
  return d;
}

// A line of the font's design, as a band in pixels below the base line.
Band LineBand(double topAboveBase, double thickness, double scale) {
  // Pixels count downward, so a height above the base line becomes negative. With scale 0.01, a
  // top of 200 and a thickness of 30 give top -2 and height 1: the minimum keeps thin lines
  // visible at small sizes.
  return Band{std::round(-topAboveBase * scale), std::max(1.0, std::round(thickness * scale))};
}

LONG Round(double v) { return static_cast<LONG>(std::lround(v)); }

double PixelSize(LONG requested) { return std::min(std::fabs(double(requested)), kLargestPixels); }

TEXTMETRICW Metrics(const LOGFONTW& font, const LoadedFace& loaded, const Design& d, const RealFont& real) {
  FT_Face face = loaded.face;
  double scaleX = real.emX / d.unitsPerEm;
  double scaleY = real.emY / d.unitsPerEm;
  bool fixedPitch = FT_IS_FIXED_WIDTH(face);
  TEXTMETRICW m{};
  m.tmHeight = real.ascent + real.descent;
  m.tmAscent = real.ascent;
  m.tmDescent = real.descent;
  // The part of the cell that exceeds the em; it can be negative when the cell is smaller than the
  // em.
  m.tmInternalLeading = m.tmHeight - Round(real.emY);
  m.tmExternalLeading = std::max<LONG>(0, Round((face->height - d.winAscent - d.winDescent) * scaleY));
  m.tmAveCharWidth = Round(d.averageWidth * scaleX);
  m.tmMaxCharWidth = Round(face->max_advance_width * scaleX);
  m.tmWeight = loaded.bold ? FW_BOLD : FW_NORMAL;
  m.tmDigitizedAspectX = kScreenDpi;
  m.tmDigitizedAspectY = kScreenDpi;
  m.tmFirstChar = 0x20;
  m.tmLastChar = 0xFFFC;
  m.tmDefaultChar = 0x1F;
  m.tmBreakChar = 0x20;
  m.tmItalic = font.lfItalic ? 1 : 0;
  m.tmUnderlined = font.lfUnderline ? 1 : 0;
  m.tmStruckOut = font.lfStrikeOut ? 1 : 0;
  // Only sans faces are mapped by name; a fixed-pitch face counts as modern.
  m.tmPitchAndFamily = TMPF_TRUETYPE | TMPF_VECTOR | (fixedPitch ? 0 : TMPF_FIXED_PITCH) | (fixedPitch ? 0x30 : FF_SWISS);
  m.tmCharSet = font.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : font.lfCharSet;
  return m;
}

}  // namespace

std::mutex& FontLock() {
  static std::mutex lock;
  return lock;
}

FT_Library FontLibrary() {
  static FT_Library library = nullptr;
  // A failed start leaves null, so the next call tries again.
  if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
  return library;
}

const LoadedFace* OpenFace(const FaceFile& file) {
  // Kept for the whole process, never destroyed: faces stay open for every
  // later call, including calls from other static destructors.
  static auto& faces = *new std::map<std::pair<std::string, int>, LoadedFace>;
  if (file.path.empty()) return nullptr;
  auto key = std::make_pair(file.path, file.index);
  auto found = faces.find(key);
  if (found != faces.end()) return found->second.face ? &found->second : nullptr;
  // The entry is made before the file is opened. If opening fails it keeps a null face, and later
  // calls answer null without touching the file again. Map entries do not move, so returned
  // pointers stay valid as more faces are added.
  LoadedFace& loaded = faces[key];
  FT_Library library = FontLibrary();
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  hb_blob_t* blob = hb_blob_create_from_file(file.path.c_str());
  hb_face_t* shapingFace = hb_face_create(blob, static_cast<unsigned>(file.index));
  loaded = LoadedFace{face, hb_font_create(shapingFace), file.bold, file.italic};
  // HarfBuzz objects are reference counted: the font keeps the face and the face keeps the blob,
  // so only the local references are dropped here.
  hb_face_destroy(shapingFace);
  hb_blob_destroy(blob);
  return &loaded;
}

bool HasGlyph(const LoadedFace& face, char32_t c) { return FT_Get_Char_Index(face.face, c) != 0; }

std::optional<RealFont> RealizeFont(const LOGFONTW& font) {
  bool bold = font.lfWeight >= 600;
  bool italic = font.lfItalic != 0;
  // A name may fill the whole array without a terminator, so the count is bounded.
  size_t length = 0;
  while (length < LF_FACESIZE && font.lfFaceName[length]) ++length;
  const LoadedFace* face = OpenFace(FaceFileFor(std::u16string_view(font.lfFaceName, length), bold, italic));
  if (!face) return std::nullopt;
  Design d = DesignOf(face->face);
  RealFont real;
  real.face = face;
  // Slanting is only for upright files; an italic file would otherwise lean twice.
  real.slanted = italic && !face->italic;
  double cell = d.winAscent + d.winDescent;
  if (font.lfHeight < 0) {
    real.emY = PixelSize(font.lfHeight);
    real.ascent = Round(d.winAscent * real.emY / d.unitsPerEm);
    real.descent = Round(d.winDescent * real.emY / d.unitsPerEm);
  } else {
    // A positive height is the whole cell, ascent and descent together.
    double height = font.lfHeight > 0 ? std::round(PixelSize(font.lfHeight)) : kDefaultCellHeight;
    // The em is scaled so that ascent and descent fill the height. Descent is the remainder, not
    // rounded by itself: with 1024 units per em, ascent 768, descent 256 and height 14, the parts
    // are 10.5 and 3.5, which would round to 11 and 4, one too many; the remainder gives 3.
    real.emY = height * d.unitsPerEm / cell;
    real.ascent = Round(d.winAscent * real.emY / d.unitsPerEm);
    real.descent = static_cast<LONG>(height) - real.ascent;
  }
  // A width sets the average character: 7 pixels with an average of 500 in 1000 units gives 14
  // pixels per em. Zero keeps the proportions.
  real.emX = font.lfWidth != 0 ? PixelSize(font.lfWidth) * d.unitsPerEm / d.averageWidth : real.emY;
  real.emX = std::min(real.emX, kLargestPixels);
  real.emY = std::min(real.emY, kLargestPixels);
  // Whole turns drop out first; 900 tenths of a degree become pi / 2, and negative angles stay
  // negative.
  real.angle = (font.lfEscapement % 3600) * std::numbers::pi / 1800.0;
  double scale = real.emY / d.unitsPerEm;
  // FreeType gives the underline's centre; the band starts half its
  // thickness above.
  double underlineTop = face->face->underline_position + face->face->underline_thickness / 2.0;
  if (font.lfUnderline) real.underline = LineBand(underlineTop, face->face->underline_thickness, scale);
  if (font.lfStrikeOut) real.strikeOut = LineBand(d.strikePosition, d.strikeSize, scale);
  // Comes last because Metrics reads the em sizes, ascent and descent set above.
  real.metrics = Metrics(font, *face, d, real);
  return real;
}
