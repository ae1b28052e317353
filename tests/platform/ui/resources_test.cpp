/*
 * Checks resources written as text: how they parse, which line an error is reported on, and how
 * strings, bitmaps and dialogs are found through module handles. A parse gives either a module or
 * an error line; a registered module is then reached by its handle or as the current resource
 * module. Registration is shared state, so the fixture resets it before and after each test. The
 * library tests write their files below a machine root, where the folder C stands for drive C:.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/gdi/dib.h"
#include "platform/ui/resources.h"
#include "platform/ui/sim/testing.h"
#include "platform/win/errors.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "tests/platform/ui/support/test_dialog.h"

namespace {

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override { ResetUiForTesting(); }
  void TearDown() override { ResetUiForTesting(); }
};

TEST_F(ResourcesTest, ParsesStringsIconsAndDialogTemplates) {
  auto parsed = ParseResourceText(kTestResources);
  // Stops here on a failed parse, because the next line dereferences the module.
  ASSERT_TRUE(parsed.module) << "line " << parsed.errorLine;
  const ResourceModule& m = *parsed.module;
  EXPECT_EQ(m.strings.at(1), u"first");
  EXPECT_EQ(m.strings.at(2), u"two\nlines \"quoted\"");
  EXPECT_EQ(m.icons.at(5), u"app");
  const DialogTemplate& d = m.dialogs.at(kDialogId);
  EXPECT_EQ(d.caption, u"Test dialog");
  EXPECT_EQ(d.fontFace, u"Times New Roman");
  EXPECT_EQ(d.fontPoints, 9);
  EXPECT_EQ(d.width, 200);
  EXPECT_EQ(d.height, 100);
  EXPECT_TRUE(d.systemMenu);
  // Only CONTROL lines count; the ITEM lines go to the dialog's items, keyed by control id.
  // Controls keep the order of the text, so index 3 is control 13 and index 14 is control 24.
  ASSERT_EQ(d.controls.size(), 16u);
  EXPECT_EQ(d.controls[3].id, kSecret);
  EXPECT_EQ(d.controls[3].kind, ControlKind::Edit);
  EXPECT_EQ(d.controls[3].text, u"start");
  EXPECT_EQ(d.controls[3].style, kControlPassword);
  EXPECT_EQ(d.controls[14].style, kControlReadOnly | kControlDisabled);
  EXPECT_EQ(d.items.at(kList), (std::vector<std::u16string>{u"alpha", u"beta"}));
  EXPECT_FALSE(m.dialogs.at(kChildDialogId).systemMenu);
}

TEST_F(ResourcesTest, ReportsTheFirstLineThatDoesNotParse) {
  struct Case {
    const char* text;
    int line;
  };
  // An error inside a dialog is reported on its own line, not on the DIALOG line. A dialog still
  // open when the text ends is reported on the last line, here 2.
  const Case cases[] = {
      {"STRING 1 \"ok\"\nSTRING x \"bad id\"", 2},
      {"STRING 1 \"unterminated", 1},
      {"STRING 1 \"bad \\q escape\"", 1},
      {"DIALOG 5\n CONTROL 1 SLIDER \"\"\nEND", 2},
      {"DIALOG 5\n CONTROL 1 EDIT \"\" SHINY\nEND", 2},
      {"DIALOG 5\n CONTROL 1 LISTVIEW \"\" SIZE 240\nEND", 2},
      {"DIALOG 5\n CONTROL 1 LISTVIEW \"\" SIZE 240 x\nEND", 2},
      {"DIALOG 5\n CAPTION \"open\"", 2},
      {"CONTROL 1 EDIT \"\"", 1},
      {"DIALOG 5\nDIALOG 6\nEND", 2},
      {"STRING 1 \"ok\"\nBITMAP 328 2 1 FF0000", 2},  // a pixel short
      {"BITMAP 328 1 1 FF0000 00FF00", 1},             // a pixel over
      {"BITMAP 328 1 1 GG0000", 1},
      {"BITMAP 328 1 1 FF00", 1},
      {"BITMAP 328 0 1", 1},
      {"BITMAP 328 1", 1},
  };
  for (const Case& c : cases) {
    auto parsed = ParseResourceText(c.text);
    EXPECT_FALSE(parsed.module) << c.text;
    EXPECT_EQ(parsed.errorLine, c.line) << c.text;
  }
}

TEST_F(ResourcesTest, BitmapsAreRowsOfHexColoursLoadedByTheModulesHandle) {
  // The pixels run on to a second line, which makes two broken statements out of one.
  auto parsed = ParseResourceText("BITMAP 328 2 2 FF0000 00ff00\n0000FF 123456");
  EXPECT_FALSE(parsed.module);  // one statement, one line
  parsed = ParseResourceText("BITMAP 328 2 2 FF0000 00ff00 0000FF 123456");
  ASSERT_TRUE(parsed.module);
  const BitmapTemplate& bitmap = parsed.module->bitmaps.at(328);
  EXPECT_EQ(bitmap.width, 2);
  EXPECT_EQ(bitmap.height, 2);
  // Pixels run left to right, top row first, in red, green, blue order. RGB() keeps red in the low
  // byte, so the text 123456 becomes the value 0x563412. Hex digits may be in either case.
  EXPECT_EQ(bitmap.pixels, (std::vector<COLORREF>{RGB(0xFF, 0, 0), RGB(0, 0xFF, 0), RGB(0, 0, 0xFF),
                                                 RGB(0x12, 0x34, 0x56)}));

  // Moving the module out ends the use of the bitmap reference above, so its checks have to come
  // first.
  HINSTANCE module = RegisterResourceModule(std::move(*parsed.module));
  HBITMAP loaded = LoadBitmapW(module, MAKEINTRESOURCEW(328));
  ASSERT_NE(loaded, nullptr);
  BITMAP described{};
  ASSERT_NE(GetObjectW(loaded, sizeof(described), &described), 0);
  EXPECT_EQ(described.bmWidth, 2);
  EXPECT_EQ(described.bmHeight, 2);
  DeleteObject(loaded);
  // The bitmap's module is still registered, but the lookup searches only the module whose handle
  // it is given.
  EXPECT_EQ(LoadBitmapW(RegisterProgramResources("STRING 1 \"x\""), MAKEINTRESOURCEW(328)), nullptr);
}

TEST_F(ResourcesTest, LoadStringCutsToTheBufferAndAnswersTheCount) {
  HINSTANCE program = RegisterProgramResources(kTestResources);
  // Filled with x so that the terminator can be seen to come from the call. A size of 4 leaves
  // room for three characters of "first" and the terminator, hence "fir" and a count of 3.
  WCHAR buffer[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(LoadStringW(program, 1, buffer, 4), 3);
  EXPECT_EQ(std::u16string(buffer), u"fir");
  // An unknown id answers 0 and also empties the buffer, so no earlier text is left in it.
  EXPECT_EQ(LoadStringW(program, 99, buffer, 4), 0);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(LoadStringW(program, 1, buffer, 0), 0);
}

TEST_F(ResourcesTest, ALoadedLibraryTakesOverUntilItIsFreed) {
  ScopedMachineRoot root;
  HINSTANCE program = RegisterProgramResources(kTestResources);
  EXPECT_EQ(AfxGetInstanceHandle(), program);
  EXPECT_EQ(LoadResourceString(1), u"first");

  std::filesystem::create_directories(root.path() / "C" / "Tool");
  std::ofstream(root.path() / "C" / "Tool" / "Lang.dll") << "STRING 1 \"premier\"\n";
  // The path differs in case from the file just written, so this also checks that the lookup
  // ignores case.
  HINSTANCE library = LoadResourceModuleW(u"C:\\tool\\LANG.DLL");
  ASSERT_NE(library, nullptr);
  AfxSetResourceHandle(library);
  EXPECT_EQ(LoadResourceString(1), u"premier");
  // There is no falling back to the program's resources: dialog 200 exists there, but the library
  // in force lacks it.
  EXPECT_EQ(FindDialogTemplate(kDialogId), nullptr);

  // Freeing the library in force hands the role back to the program's module, which itself cannot
  // be freed.
  EXPECT_TRUE(FreeResourceModule(library));
  EXPECT_EQ(AfxGetResourceHandle(), program);
  EXPECT_FALSE(FreeResourceModule(program));
}

TEST_F(ResourcesTest, AMissingOrDamagedLibraryDoesNotLoad) {
  ScopedMachineRoot root;
  EXPECT_EQ(LoadResourceModuleW(u"C:\\Tool\\Missing.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  std::filesystem::create_directories(root.path() / "C" / "Tool");
  // The literal is split because a hex escape takes in every hex digit that follows, and the E of
  // ELF is one.
  std::ofstream(root.path() / "C" / "Tool" / "Bad.dll") << "\x7f" "ELF binary";
  EXPECT_EQ(LoadResourceModuleW(u"C:\\Tool\\Bad.dll"), nullptr);
  // The file exists but does not parse, which gives a different error from a missing file.
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
}

}  // namespace
