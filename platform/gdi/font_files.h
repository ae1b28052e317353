// Which font file draws a face name, and which files draw the characters a
// face lacks (inside the facet only).
#pragma once

#include <string>
#include <string_view>

struct FaceFile {
  std::string path;  // empty when nothing was found
  int index = 0;
  bool bold = false;    // the file's own weight is bold
  bool italic = false;  // the file's own style is slanted
};

// "Arial" and "MS Shell Dlg" are drawn with fixed files, so their glyphs do
// not depend on what else is installed; other names go to fontconfig.
FaceFile FaceFileFor(std::u16string_view faceName, bool bold, bool italic);

enum class FallbackKind { Chinese, Other };
// The fixed file for characters that the selected face does not have.
FaceFile FallbackFile(FallbackKind kind);
