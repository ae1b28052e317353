/*
 * Chooses a font file for a face name and style. FaceFileFor tries the table of fixed faces first,
 * ignoring case, and turns to fontconfig when the name is not listed or its file is not installed.
 * The result tells the style of the file itself, which may differ from the one requested, so that
 * RealizeFont can slant an upright file.
 */
#include "platform/gdi/font_files.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <filesystem>

#include "platform/win/strings.h"

namespace {

constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation2/";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kWenQuanYi = "/usr/share/fonts/truetype/wqy/";

struct FixedFace {
  std::u16string_view name;
  const char* folder;
  // Regular, bold, italic, bold italic; an empty name: the upright file is
  // slanted when drawn.
  std::array<const char*, 4> files;
};

constexpr FixedFace kFixedFaces[] = {
    {u"Arial", kLiberation,
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"}},
    {u"MS Shell Dlg", kDejaVu, {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "", ""}},
};

FaceFile Fixed(const FixedFace& face, bool bold, bool italic) {
  // Bold adds 1 and italic adds 2, matching the order of the files. Bold italic "MS Shell Dlg"
  // reads entry 3, which is empty, so entry 1, the bold upright file, is taken and reported as not
  // italic.
  const char* file = face.files[(bold ? 1 : 0) + (italic ? 2 : 0)];
  bool slanted = *file != '\0';
  if (!slanted) file = face.files[bold ? 1 : 0];
  std::string path = std::string(face.folder) + file;
  if (!std::filesystem::exists(path)) return {};
  return {path, 0, bold, italic && slanted};
}

FaceFile Matched(std::u16string_view faceName, bool bold, bool italic) {
  if (!FcInit()) return {};
  std::string family = faceName.empty() ? std::string("sans-serif") : Utf16ToUtf8(faceName);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Fontconfig needs both substitutions before matching: the first applies the configured rules
  // and aliases, the second fills in properties still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FaceFile found;
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // These defaults stand when the match lacks a property.
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    // The path is copied into a string here because file points into match, which is destroyed
    // below.
    found = {reinterpret_cast<const char*>(file), index, weight >= FC_WEIGHT_DEMIBOLD, slant != FC_SLANT_ROMAN};
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace

FaceFile FaceFileFor(std::u16string_view faceName, bool bold, bool italic) {
  for (const FixedFace& face : kFixedFaces) {
    if (!EqualsNoCase(faceName, face.name)) continue;
    FaceFile fixed = Fixed(face, bold, italic);
    if (!fixed.path.empty()) return fixed;
  }
  return Matched(faceName, bold, italic);
}

FaceFile FallbackFile(FallbackKind kind) {
  // Existence is not checked here; OpenFace answers null for a file it cannot open.
  if (kind == FallbackKind::Chinese) return {std::string(kWenQuanYi) + "wqy-zenhei.ttc", 0, false, false};
  return {std::string(kDejaVu) + "DejaVuSans.ttf", 0, false, false};
}
