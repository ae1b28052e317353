// Dialogs run by a dialog procedure: the messages the procedure receives,
// the calls on controls by handle, and the console's scroll and draw.
#include "platform/ui/dialog_proc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/ui/choose_font.h"
#include "platform/ui/sim/console.h"
#include "platform/ui/sim/draw_control.h"
#include "platform/ui/sim/input.h"
#include "platform/ui/sim/scripted_host.h"
#include "platform/ui/sim/testing.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/testing.h"

namespace {

// Template 7, shared by all tests here. Control 13 is 20 by 16 dialog units, which become 30 by 26
// pixels; control 21 belongs to the group that 20 opens; and control 1, as the default button, is
// what Enter presses.
constexpr char kTemplate[] = R"rc(DIALOG 7
  CAPTION "Proc"
  SIZE 100 80
  CONTROL 10 EDIT "" AT 4 8 40 12
  CONTROL 11 SCROLLBAR "" AT 44 8 8 12
  CONTROL 12 LISTBOX "" NOTIFY AT 4 24 40 40
  CONTROL 13 OWNERDRAW "pic" AT 60 24 20 16
  CONTROL 20 RADIO "a" GROUP
  CONTROL 21 RADIO "b"
  CONTROL 1 BUTTON "OK" DEFAULT
END
)rc";

struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// Global because the dialog procedure is a plain function with no fixture to reach; SetUp must
// empty it or messages of the previous test would be counted.
std::vector<Seen> g_seen;

// Records a message before acting on it, so the list also holds the one that ends the dialog. The
// stored lParam is kept as a number; no test here follows it as a pointer later.
INT_PTR RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  g_seen.push_back({message, wParam, lParam});
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) EndDialog(dialog, 5);
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT left = item->rcItem;
    // Halves the right edge, not the width, which comes to the same because the item starts at 0:
    // 30 becomes 15. FillRect leaves out the right edge, so columns 0 to 14 turn red.
    left.right /= 2;
    FillRect(item->hDC, &left, red);
    DeleteObject(red);
  }
  return TRUE;
}

class DialogProcTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetUiForTesting();
    g_seen.clear();
    // The handle is what DialogBoxParamW and FindResourceModule need to find the template.
    // Registering comes after the reset.
    module_ = RegisterResourceModule(*ParseResourceText(kTemplate).module);
  }
  void TearDown() override { ResetUiForTesting(); }

  // Answers the wParam of each matching message in the order received. Its meaning depends on the
  // message: notification code and control id for WM_COMMAND, scroll code for WM_VSCROLL, control
  // id for WM_DRAWITEM.
  std::vector<UINT> Messages(UINT message) const {
    std::vector<UINT> ids;
    for (const Seen& s : g_seen) {
      if (s.message == message) ids.push_back(static_cast<UINT>(s.wParam));
    }
    return ids;
  }

  ScopedMachineRoot root_;
  HINSTANCE module_ = nullptr;
};

TEST_F(DialogProcTest, DialogBoxRunsTheProcedureUntilEndDialog) {
  ScriptedHost host;
  ScopedUiHost scoped(host);
  // The script runs inside DialogBoxParamW, in the place of a user, and must end the dialog
  // itself.
  host.modalScripts.push_back([](CDialog& d) {
    EXPECT_EQ(PasteText(d, 10, u"42"), InputResult::Done);
    EXPECT_EQ(ClickControl(d, 10), InputResult::Done);
    EXPECT_EQ(ScrollControl(d, 11, SB_PAGEDOWN), InputResult::Done);
    // Control 10 is an edit, so this is refused without a message and leaves the focus on the
    // scroll bar.
    EXPECT_EQ(ScrollControl(d, 10, SB_PAGEDOWN), InputResult::NotApplicable);
    EXPECT_EQ(ClickControl(d, 10), InputResult::Done);
    // Enter clicks control 1. Its id arrives as IDOK in WM_COMMAND and the procedure ends the
    // dialog with 5, the value DialogBoxParamW returns.
    PressEnter(d);
  });
  EXPECT_EQ(DialogBoxParamW(module_, MAKEINTRESOURCEW(7u), nullptr, RecordingProc, 99), 5);
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen[0].message, WM_INITDIALOG);
  // The last argument of DialogBoxParamW comes through unchanged as the lParam of WM_INITDIALOG.
  EXPECT_EQ(g_seen[0].lParam, 99);
  // Typing puts the caret into the edit first (EN_SETFOCUS), then changes
  // its text (EN_CHANGE); a click into the edit that has the focus notifies
  // nothing, a click after the scroll bar took it EN_SETFOCUS again.
  const UINT setFocus = (static_cast<UINT>(EN_SETFOCUS) << 16) | 10u;
  EXPECT_EQ(Messages(WM_COMMAND),
            (std::vector<UINT>{setFocus, (static_cast<UINT>(EN_CHANGE) << 16) | 10u, setFocus, 1u}));
  EXPECT_EQ(Messages(WM_VSCROLL), std::vector<UINT>{SB_PAGEDOWN});
  // The module has no template 8, so no dialog is made and -1 tells this apart from an ordinary
  // result.
  EXPECT_EQ(DialogBoxParamW(module_, MAKEINTRESOURCEW(8u), nullptr, RecordingProc, 0), -1);
}

TEST_F(DialogProcTest, CallsByHandleReachTheControls) {
  // Made without a modal loop: the window and its controls exist once the template is built, and
  // the calls below act on them directly.
  CDlgProcDialog dialog(FindResourceModule(module_)->dialogs.at(7), nullptr, RecordingProc, 0);
  ASSERT_TRUE(dialog.CreateWindowFromTemplate());
  HWND hwnd = dialog.GetSafeHwnd();

  struct IntCase {
    const char16_t* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
  };
  // Leading spaces are skipped, but trailing letters spoil the whole number. A minus sign counts
  // only when signed is asked for, and 4294967296 is one more than a UINT holds.
  const IntCase ints[] = {{u"150", FALSE, 150, TRUE}, {u"  7", FALSE, 7, TRUE}, {u"", FALSE, 0, FALSE},
                          {u"12a", FALSE, 0, FALSE},  {u"-3", TRUE, static_cast<UINT>(-3), TRUE},
                          {u"-3", FALSE, 0, FALSE},   {u"4294967296", FALSE, 0, FALSE}};
  for (const IntCase& c : ints) {
    SetDlgItemTextW(hwnd, 10, c.text);
    // 2 is neither TRUE nor FALSE, so the check below also shows that the flag was written.
    BOOL translated = 2;
    EXPECT_EQ(GetDlgItemInt(hwnd, 10, &translated, c.isSigned), c.value);
    EXPECT_EQ(translated, c.translated);
  }
  EXPECT_TRUE(SetDlgItemInt(hwnd, 10, 65535, FALSE));
  EXPECT_EQ(dialog.GetDlgItemTextW(10), u"65535");

  // The limit binds what a user types: of "12345" the first three characters stay, and the typing
  // still counts as done.
  SendDlgItemMessageW(hwnd, 10, EM_LIMITTEXT, 3, 0);
  EXPECT_EQ(TypeText(dialog, 10, u"12345"), InputResult::Done);
  EXPECT_EQ(dialog.GetDlgItemTextW(10), u"123");

  // A range given backwards names no button.
  EXPECT_TRUE(CheckRadioButton(hwnd, 20, 21, 21));
  EXPECT_EQ(IsDlgButtonChecked(hwnd, 21), 1u);
  EXPECT_TRUE(CheckRadioButton(hwnd, 21, 20, 20));
  EXPECT_EQ(IsDlgButtonChecked(hwnd, 20), 0u);
  EXPECT_EQ(IsDlgButtonChecked(hwnd, 21), 1u);

  EXPECT_EQ(SendDlgItemMessageW(hwnd, 12, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendDlgItemMessageW(hwnd, 12, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"b")), 0);
  // Inserting "a" at 0 moves "b" to index 1, so selecting 1 gives "b". Both calls answer the index
  // of the new item.
  EXPECT_EQ(SendDlgItemMessageW(hwnd, 12, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"a")), 0);
  EXPECT_EQ(SendDlgItemMessageW(hwnd, 12, LB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(dialog.GetDlgItemTextW(12), u"b");
  // An index past the end is an error and adds or removes nothing, as the count after it shows.
  EXPECT_EQ(SendDlgItemMessageW(hwnd, 12, LB_SETCURSEL, 5, 0), LB_ERR);
  EXPECT_EQ(SendDlgItemMessageW(hwnd, 12, LB_GETCOUNT, 0, 0), 2);
  SendDlgItemMessageW(hwnd, 12, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendDlgItemMessageW(hwnd, 12, LB_GETCOUNT, 0, 0), 0);

  // Answers the previous value, which is 0 until the program stores one.
  EXPECT_EQ(SetWindowLongPtrW(hwnd, DWLP_USER, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, DWLP_USER), 1234);
  // The result tells whether the window was disabled before, not whether the call worked; FALSE
  // means it was enabled.
  EXPECT_TRUE(EnableWindow(GetDlgItem(hwnd, 10), FALSE) == FALSE);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, 10)));
  EXPECT_EQ(GetParent(GetDlgItem(hwnd, 10)), hwnd);

  // Template places in pixels: x by 6/4, y by 13/8.
  RECT r{};
  ASSERT_TRUE(GetWindowRect(GetDlgItem(hwnd, 13), &r));
  // 60 * 6 / 4 is 90 and 24 * 13 / 8 is 39. The size 20 by 16 gives 30 by 26, hence the right edge
  // 120 and the bottom 65.
  EXPECT_EQ(r.left, 90);
  EXPECT_EQ(r.top, 39);
  EXPECT_EQ(r.right, 120);
  EXPECT_EQ(r.bottom, 65);
  // Treats the rectangle as two points and moves both from screen coordinates to the control's
  // own, taking 90 from x and 39 from y.
  MapWindowPoints(nullptr, GetDlgItem(hwnd, 13), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 30);
  EXPECT_EQ(r.bottom, 26);
}

TEST_F(DialogProcTest, AnOwnerDrawnControlIsDrawnOntoAPictureOfItsSize) {
  CDlgProcDialog dialog(FindResourceModule(module_)->dialogs.at(7), nullptr, RecordingProc, 0);
  ASSERT_TRUE(dialog.CreateWindowFromTemplate());
  auto picture = DrawControl(dialog, 13);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 30);
  EXPECT_EQ(picture->height, 26);
  // The procedure painted the left half only. Columns 14 and 15 lie on either side of the border,
  // and what was never painted is black.
  EXPECT_EQ(picture->Pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(picture->Pixel(14, 25), RGB(255, 0, 0));
  EXPECT_EQ(picture->Pixel(15, 0), RGB(0, 0, 0));
  const std::vector<UINT> drawn = Messages(WM_DRAWITEM);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0], 13u);
  EXPECT_FALSE(DrawControl(dialog, 99).has_value());

  // The console: scroll by word, draw into a file.
  std::istringstream script;
  std::ostringstream out;
  ConsoleHost console([](std::string&) { return false; }, out, false);
  const auto file = root_.path() / "pic.ppm";
  // A file of the person's beside the picture, named as a temporary might be, stays.
  const auto beside = root_.path() / "pic.ppm.tmp";
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // picture is drawn.
  std::ofstream(beside) << "mine";
  console.ExecuteCommand(dialog, "draw 13 " + file.string());
  console.ExecuteCommand(dialog, "scroll 11 pageup");
  // An unknown word sends no message and prints the usage instead; the single WM_VSCROLL below
  // comes from "pageup".
  console.ExecuteCommand(dialog, "scroll 11 sideways");
  EXPECT_TRUE(std::filesystem::exists(file));
  // A binary PPM header for this size, "P6", "30 26" and "255" each with a line end, takes 13
  // bytes; three bytes for each of the 780 pixels follow.
  EXPECT_EQ(std::filesystem::file_size(file), 13u + 30 * 26 * 3);
  EXPECT_EQ(ReadHostFile(beside).value_or(""), "mine");
  EXPECT_EQ(Messages(WM_VSCROLL), std::vector<UINT>{SB_PAGEUP});
  EXPECT_NE(out.str().find("scroll <id> lineup"), std::string::npos);
}

// The console's picture goes into a device or through a link as a shell's
// redirection would; it never takes the place of what is there.
TEST_F(DialogProcTest, TheConsoleDrawsIntoADeviceAndThroughALinkAndNeverReplacesThem) {
  namespace fs = std::filesystem;
  CDlgProcDialog dialog(FindResourceModule(module_)->dialogs.at(7), nullptr, RecordingProc, 0);
  ASSERT_TRUE(dialog.CreateWindowFromTemplate());
  std::ostringstream out;
  ConsoleHost console([](std::string&) { return false; }, out, false);
  const fs::path link = root_.path() / "link.ppm";
  const fs::path target = root_.path() / "target.ppm";
  // The link is relative to its own folder and its target does not exist yet, so the drawing has
  // to create the target through the link.
  fs::create_symlink(target.filename(), link);
  const fs::path folder = root_.path() / "folder.ppm";
  fs::create_directory(folder);
  struct Case {
    fs::path file;
    const char* said;
  };
  const Case cases[] = {{"/dev/null", "drew control 13 (30 x 26) into /dev/null\n"},
                        {link, "drew control 13 (30 x 26) into "},
                        {folder, "cannot write "}};
  for (const Case& c : cases) {
    // Empties the output, so that the next check sees the text of this case alone.
    out.str("");
    console.ExecuteCommand(dialog, "draw 13 " + c.file.string());
    // rfind from position 0 matches at the very start or not at all. The last two cases go on with
    // a path in the temporary folder, so just the beginning is compared.
    EXPECT_EQ(out.str().rfind(c.said, 0), 0u) << out.str();
  }
  // Writing a new file and renaming it over the name would have left a regular file here and in
  // place of the link.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::file_size(target), 13u + 30 * 26 * 3);
  EXPECT_TRUE(fs::is_directory(folder));
}

// Counts occurrences that do not overlap. The part must not be empty, or the search would find the
// same place without end.
size_t Count(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST_F(DialogProcTest, TheConsolesFontFormAnswersTheChooser) {
  // A size or colour beyond its range is refused, never wrapped into another.
  std::vector<std::string> lines = {"SIZE=12",
                                    "FACE=DejaVu Sans SIZE=4294967368",
                                    "FACE=DejaVu Sans SIZE=1000",
                                    "FACE=DejaVu Sans SIZE=36 COLOR=1000000ff",
                                    "FACE=DejaVu Sans SIZE=36 COLOR=-1",
                                    "FACE=DejaVu Sans SIZE=36 bold italic COLOR=0000ff"};
  size_t next = 0;
  std::ostringstream out;
  // The reader captures the list and its index by reference, so the test can see afterwards how
  // many lines were taken.
  ConsoleHost console(
      [&](std::string& line) {
        if (next >= lines.size()) return false;
        line = lines[next++];
        return true;
      },
      out, false);
  LOGFONTW font{};
  CHOOSEFONTW request{};
  request.lStructSize = sizeof request;
  request.lpLogFont = &font;
  request.Flags = CF_SCREENFONTS | CF_EFFECTS;
  ASSERT_TRUE(console.ChooseFont(request));
  EXPECT_EQ(std::u16string(font.lfFaceName), u"DejaVu Sans");
  // iPointSize counts tenths of a point, so a size of 36 is 360.
  EXPECT_EQ(request.iPointSize, 360);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(font.lfItalic, 1);
  EXPECT_EQ(request.rgbColors, 0x0000FFu);
  EXPECT_EQ(next, lines.size());
  // One message for each of the five refused lines; the sixth was accepted without one.
  EXPECT_EQ(Count(out.str(), "name the face and a size of 1 to 999 points"), 5u) << out.str();
  EXPECT_FALSE(console.ChooseFont(request));  // the end of the input cancels
}

}  // namespace
