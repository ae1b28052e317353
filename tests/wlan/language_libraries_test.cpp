// The language libraries beside the tool: each translates the English one
// and keeps what the tool relies on (ids, controls, list items, line breaks,
// accelerators and the colon that ends the address texts).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/resources.h"
#include "tests/wlan/app_test_tool.h"
#include "wlan/wifi_records.h"

namespace {

// A parse failure is recorded but does not stop the test; the caller then gets an empty module,
// whose missing strings and dialogs fail its own assertions.
ResourceModule Library(const std::string& language) {
  ResourceParseResult parsed = ParseResourceText(LanguageLibraryText(language));
  EXPECT_TRUE(parsed.module) << language << ", line " << parsed.errorLine;
  return parsed.module.value_or(ResourceModule{});
}

// Works for the string and the dialog maps alike. The ids come in the map's own order, so two
// results are equal only if both maps hold the same ids.
template <class Map>
std::vector<UINT> Ids(const Map& map) {
  std::vector<UINT> ids;
  for (const auto& entry : map) ids.push_back(entry.first);
  return ids;
}

size_t Count(const std::u16string& text, char16_t c) { return static_cast<size_t>(std::count(text.begin(), text.end(), c)); }

// Compares counts and not positions, because a translation may put the accelerator on another
// letter or break the line elsewhere. A text may be empty only where the English one is.
void ExpectSameMarks(const std::u16string& translated, const std::u16string& english, const std::string& where) {
  EXPECT_EQ(Count(translated, u'&'), Count(english, u'&')) << where;
  EXPECT_EQ(Count(translated, u'\n'), Count(english, u'\n')) << where;
  EXPECT_EQ(translated.empty(), english.empty()) << where;
}

TEST(LanguageLibraries, EachTranslatesEveryTextOfTheEnglishOne) {
  const ResourceModule english = Library("English");
  // Pins the size of the English library, so this number changes together with its string table.
  ASSERT_EQ(english.strings.size(), 29u);
  for (const char* language : {"Russian", "French", "Spanish", "Turkish", "Arabic"}) {
    const ResourceModule library = Library(language);
    EXPECT_EQ(library.icons, english.icons) << language;
    // Must be fatal: the loop below calls at(id) on the translated map, which throws for an id it
    // lacks.
    ASSERT_EQ(Ids(library.strings), Ids(english.strings)) << language;
    for (const auto& [id, text] : english.strings) {
      const std::string where = std::string(language) + " string " + std::to_string(id);
      const std::u16string& translated = library.strings.at(id);
      EXPECT_NE(translated, text) << where;
      ExpectSameMarks(translated, text, where);
    }
    // The mark counts above do not look at colons, so the last character is checked separately.
    for (UINT id : {kTextCurrentAddress, kTextCurrentMask, kTextCurrentGateway}) {
      EXPECT_EQ(library.strings.at(id).back(), u':') << language << " " << id;
    }

    ASSERT_EQ(Ids(library.dialogs), Ids(english.dialogs)) << language;
    for (const auto& [id, dialog] : english.dialogs) {
      const DialogTemplate& translated = library.dialogs.at(id);
      const std::string where = std::string(language) + " dialog " + std::to_string(id);
      EXPECT_NE(translated.caption, dialog.caption) << where;
      ExpectSameMarks(translated.caption, dialog.caption, where);
      EXPECT_EQ(translated.items, dialog.items) << where;
      EXPECT_EQ(translated.fontFace, dialog.fontFace) << where;
      // Controls are paired by position below, so the counts must agree before either vector is
      // indexed.
      ASSERT_EQ(translated.controls.size(), dialog.controls.size()) << where;
      for (size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& a = translated.controls[i];
        const ControlTemplate& b = dialog.controls[i];
        const std::string control = where + " control " + std::to_string(b.id);
        EXPECT_EQ(a.id, b.id) << control;
        EXPECT_EQ(a.kind, b.kind) << control;
        EXPECT_EQ(a.style, b.style) << control;
        // Unlike strings and captions, a control's text may equal the English one; only its marks
        // are compared.
        ExpectSameMarks(a.text, b.text, control);
      }
    }
  }
}

}  // namespace
