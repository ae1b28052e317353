// The user-defined paper sizes page: the size text and the conversions, and
// Add and Delete against the print server's forms.
#include "drv2kui/pages/user_forms_page.h"

#include <gtest/gtest.h>

#include "platform/ui/sim/input.h"
#include "platform/win/strings.h"
#include "platform/win/sim/debug_capture.h"
#include "tests/drv2kui/support/sheet_pages.h"

namespace {

// Values count the unit's last digit, tenths of a millimetre or hundredths of an inch, so 210
// reads as 2100 and 8.5 as 850.
TEST(ParseSizeText, ReadsTheDigitsAroundThePoint) {
  struct Case {
    SHORT unit;
    const char16_t* text;
    SHORT value;
  };
  // A character that is no digit still holds its place as a zero: 1x0.0 is 100.0. In 1.2.3 the
  // last point is the decimal one, so the text reads as 102.3. 123456 has no point and is cut to
  // 1234.0.
  const Case cases[] = {
      {UNIT_MM, u" 80.0", 800},   {UNIT_MM, u"210", 2100},    {UNIT_MM, u"210.5", 2105}, {UNIT_MM, u"2", 20},
      {UNIT_MM, u".7", 7},        {UNIT_MM, u"1x0.0", 1000},  {UNIT_MM, u"1.2.3", 1023},  {UNIT_MM, u"25", 250},
      {UNIT_MM, u"123456", 12340}, {UNIT_MM, u"", 0},
      {UNIT_INCH, u" 8.50", 850}, {UNIT_INCH, u"8.5", 850},   {UNIT_INCH, u"14", 1400},  {UNIT_INCH, u".25", 25},
      {UNIT_INCH, u"123.4", 12340},
      // Sums past the 16-bit range stop at its top rather than wrapping.
      {UNIT_MM, u"4000", 32767},  {UNIT_INCH, u"850", 32767}, {UNIT_INCH, u"99999", 32767},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSizeText(c.unit, c.text), c.value) << (c.unit ? "inch " : "mm ") << Utf16ToUtf8(c.text);
  }
}

TEST(ConvertUserSize, ClampsAndDerivesTheOtherUnitWithExactEnds) {
  struct Case {
    bool fromMm;
    SHORT width;
    SHORT length;
    SHORT widMm, lenMm, widIn, lenIn;
  };
  // Widths stay within 800 to 2160 or 315 to 850, lengths within 1480 to 3560 or 583 to 1400, and
  // an end in one unit gives the same end in the other. Between the ends inches are cut, not
  // rounded: 827 x 2540 / 100 is 21005, less 5 and divided by 10 is 2100. For 850 that sum would
  // give 2158, where the end must give 2160. 1169 gives 2968, so 2970 does not survive the way
  // there and back.
  const Case cases[] = {
      {true, 2100, 2970, 2100, 2970, 827, 1169},   {true, 800, 1480, 800, 1480, 315, 583},
      {true, 2160, 3560, 2160, 3560, 850, 1400},   {true, 700, 4000, 800, 3560, 315, 1400},
      {true, 2159, 1481, 2159, 1481, 850, 583},    {false, 827, 1169, 2100, 2968, 827, 1169},
      {false, 850, 1400, 2160, 3560, 850, 1400},   {false, 849, 1399, 2155, 3552, 849, 1399},
      {false, 100, 2000, 800, 3560, 315, 1400},
  };
  for (const Case& c : cases) {
    // A new record for each case keeps one case's results from passing for the next one's.
    OEMDEV r;
    r.user.width = c.width;
    r.user.length = c.length;
    (c.fromMm ? Convert_MM_to_Inch : Convert_Inch_to_MM)(r, CONVERT_BOTH);
    EXPECT_EQ(r.user.wid_mm, c.widMm) << c.width;
    EXPECT_EQ(r.user.len_mm, c.lenMm) << c.length;
    EXPECT_EQ(r.user.wid_in, c.widIn) << c.width;
    EXPECT_EQ(r.user.len_in, c.lenIn) << c.length;
  }
  // With CONVERT_WID only the width is clamped and converted; the length, though also out of
  // range, leaves len_mm at the 0 of a new record.
  OEMDEV r;
  r.user.width = 5000;
  r.user.length = 5000;
  Convert_MM_to_Inch(r, CONVERT_WID);
  EXPECT_EQ(r.user.wid_mm, 2160);
  EXPECT_EQ(r.user.len_mm, 0);
}

// Drives the page through simulated input and reads the results back from its controls, the
// server's forms and the stored record. The helpers that use ASSERT must return void, and a failed
// ASSERT ends only the helper, not the test that called it.
class FormsPage : public SheetPages {
 protected:
  CDlgProcDialog& Page() { return UserFormsPage(); }
  // Fills the three fields without pressing Add, so a test can set an answer or note a count
  // before the press.
  void Enter(const char16_t* name, const char16_t* width, const char16_t* length) {
    ASSERT_EQ(PasteText(Page(), IDC_FORM_NAME, name), InputResult::Done);
    ASSERT_EQ(PasteText(Page(), IDC_FORM_WIDTH, width), InputResult::Done);
    ASSERT_EQ(PasteText(Page(), IDC_FORM_LENGTH, length), InputResult::Done);
  }
  // Adds a size as a person does: the name field first, which enables Add.
  void Add(const char16_t* name, const char16_t* width, const char16_t* length) {
    ASSERT_EQ(ClickControl(Page(), IDC_FORM_NAME), InputResult::Done);
    Enter(name, width, length);
    ASSERT_EQ(ClickControl(Page(), IDC_FORM_ADD), InputResult::Done);
  }
  // Row 0 is the built-in entry and row n is userSize[n - 1], which is why the tests select row 2
  // to reach the second stored size.
  std::vector<std::u16string> Listed() {
    auto* list = dynamic_cast<CComboBox*>(Page().GetDlgItem(IDC_FORM_LIST));
    std::vector<std::u16string> names;
    for (int i = 0; i < list->GetCount(); ++i) names.push_back(list->GetLBText(i));
    return names;
  }
  int Selected() { return dynamic_cast<CComboBox*>(Page().GetDlgItem(IDC_FORM_LIST))->GetCurSel(); }
};

// Add waits for the caret to enter the name field, and Delete stays off because the built-in entry
// is selected.
TEST_F(FormsPage, StartsAtTheBuiltInEntryClampedToTheMinimum) {
  OpenDocumentSheet();
  EXPECT_EQ(Listed(), std::vector<std::u16string>{u"User Defined Size"});
  EXPECT_EQ(Text(Page(), IDC_FORM_WIDTH), u" 80.0");
  EXPECT_EQ(Text(Page(), IDC_FORM_LENGTH), u"148.0");
  EXPECT_EQ(Text(Page(), IDC_FORM_WIDTH_RANGE), u"[  80 ... 216 ]");
  EXPECT_EQ(Text(Page(), IDC_FORM_LENGTH_RANGE), u"[ 148 ... 356 ]");
  EXPECT_EQ(Checked(Page(), IDC_UNIT_MM), 1u);
  EXPECT_FALSE(Enabled(Page(), IDC_FORM_ADD));
  EXPECT_FALSE(Enabled(Page(), IDC_FORM_DELETE));
  ASSERT_EQ(ClickControl(Page(), IDC_FORM_NAME), InputResult::Done);
  EXPECT_TRUE(Enabled(Page(), IDC_FORM_ADD));
}

TEST_F(FormsPage, AddClampsAndStoresAtOnce) {
  OpenDocumentSheet();
  Add(u"Wide", u"250", u"300");
  EXPECT_EQ(ServerForms(), std::vector<std::u16string>{u"Wide"});
  // The server counts thousandths of a millimetre. 250 mm is clamped to 2160 tenths, which is
  // 216000; 300 mm is in range and passes unchanged.
  EXPECT_EQ(ServerFormSize(u"Wide").cx, 216000);
  EXPECT_EQ(ServerFormSize(u"Wide").cy, 300000);
  // Clamping changes what is stored, not what was typed: the field still shows 250.
  EXPECT_EQ(Text(Page(), IDC_FORM_WIDTH), u"250");
  EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"User Defined Size", u"Wide"}));
  EXPECT_EQ(Selected(), 1);
  EXPECT_FALSE(Enabled(Page(), IDC_FORM_ADD));
  EXPECT_TRUE(Enabled(Page(), IDC_FORM_DELETE));

  // In inches: 5.00 is clamped to 5.83, added as 148.0 mm, kept in mm;
  // 8.50 becomes (850 x 2540 / 100 - 5) / 10 = 2158.
  ASSERT_EQ(ClickControl(Page(), IDC_UNIT_INCH), InputResult::Done);
  Add(u"Short", u"8.5", u"5.00");
  // 2158 tenths are 215800 on the server. Add does not use the exact end that the conversion test
  // expects, where 850 gives 2160.
  EXPECT_EQ(ServerFormSize(u"Short").cx, 215800);
  EXPECT_EQ(ServerFormSize(u"Short").cy, 148000);
  // Short is the second size stored, so it is in slot 1; its unit is millimetres although it was
  // typed in inches.
  EXPECT_EQ(UserFormsRecord().userSize[1].unit, UNIT_MM);
  EXPECT_EQ(UserFormsRecord().userSize[1].length, 1480);
}

TEST_F(FormsPage, SwitchingUnitsShowsTheSameSize) {
  OpenDocumentSheet();
  Enter(u"x", u"210", u"297");
  ASSERT_EQ(ClickControl(Page(), IDC_UNIT_INCH), InputResult::Done);
  // 2100 tenths of a millimetre become 827 hundredths of an inch, padded to five characters. 827
  // converts back to 2100, so the width returns as 210.0, now with its decimal.
  EXPECT_EQ(Text(Page(), IDC_FORM_WIDTH), u" 8.27");
  EXPECT_EQ(Text(Page(), IDC_FORM_LENGTH), u"11.69");
  EXPECT_EQ(Text(Page(), IDC_FORM_WIDTH_RANGE), u"[  3.15 ...  8.5 ]");
  ASSERT_EQ(ClickControl(Page(), IDC_UNIT_MM), InputResult::Done);
  EXPECT_EQ(Text(Page(), IDC_FORM_WIDTH), u"210.0");
  EXPECT_EQ(Text(Page(), IDC_FORM_NAME), u"x");
}

// The template's hidden scroll bars, shown: a line is a step of the unit's
// last digit, a page ten of them, and the size stays in its range.
TEST_F(FormsPage, HiddenScrollBarsStepTheSizeWhenShown) {
  struct Case {
    bool inch;
    const char16_t* width;  // typed, in millimetres
    int bar, code;
    const char16_t* shown;  // the bar's edit afterwards
  } cases[] = {
      {false, u"210", IDC_FORM_WIDTH_SCROLL, SB_LINEUP, u"210.1"},
      {false, u"210", IDC_FORM_WIDTH_SCROLL, SB_PAGEDOWN, u"209.0"},
      {false, u"210", IDC_FORM_LENGTH_SCROLL, SB_PAGEUP, u"298.0"},
      {false, u"216", IDC_FORM_WIDTH_SCROLL, SB_PAGEUP, u"216.0"},  // 217.0 is past the widest
      {false, u"210", IDC_FORM_WIDTH_SCROLL, SB_ENDSCROLL, u"210"},  // left as typed
      {true, u"210", IDC_FORM_WIDTH_SCROLL, SB_LINEDOWN, u" 8.26"},   // 8.27 in
      {true, u"210", IDC_FORM_LENGTH_SCROLL, SB_PAGEDOWN, u"11.59"},  // 11.69 in
  };
  // The sheet is opened anew for each case, so the bar starts hidden and the unit is millimetres
  // again.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bar) + " " + std::to_string(c.code) + (c.inch ? " inch" : " mm"));
    OpenDocumentSheet();
    // A hidden bar takes no input; this shows that the template hides it before Show brings it
    // out.
    EXPECT_EQ(ScrollControl(Page(), c.bar, c.code), InputResult::Hidden);
    Enter(u"x", c.width, u"297");
    // The unit has to change before the scroll, since it sets the step: in inches a line takes
    // 8.27 to 8.26, in millimetres 210 to 210.1. Up makes the size larger and down smaller.
    if (c.inch) {
      ASSERT_EQ(ClickControl(Page(), IDC_UNIT_INCH), InputResult::Done);
    }
    Show(Page(), c.bar);
    ASSERT_EQ(ScrollControl(Page(), c.bar, c.code), InputResult::Done);
    const bool width = c.bar == IDC_FORM_WIDTH_SCROLL;
    EXPECT_EQ(Text(Page(), width ? IDC_FORM_WIDTH : IDC_FORM_LENGTH), c.shown);
  }
}

TEST_F(FormsPage, ReservedNamesAndTheFiveSizeLimitRefuse) {
  OpenDocumentSheet();
  // The reply is set before the press because the message box comes up during the click.
  host_.answers = {IDOK};
  // The page itself refuses A4, comparing the exact letters, so nothing reaches the server.
  Add(u"A4", u"100", u"200");
  ASSERT_EQ(host_.messageBoxes.size(), 1u);
  EXPECT_EQ(host_.messageBoxes[0].text, u"Please enter file name to be saved.\n");
  EXPECT_TRUE(ServerForms().empty());
  // The page takes "a4"; the server, which holds A4, refuses it, and says so.
  host_.answers = {IDOK};
  Add(u"a4", u"100", u"200");
  ASSERT_EQ(host_.messageBoxes.size(), 2u);
  EXPECT_EQ(host_.messageBoxes[1].text.rfind(u"The paper size could not be stored", 0), 0u);
  EXPECT_TRUE(ServerForms().empty());
  // All five fit, so the two refused names took up no place.
  for (const char16_t* name : {u"s1", u"s2", u"s3", u"s4", u"s5"}) Add(name, u"100", u"200");
  EXPECT_EQ(ServerForms().size(), 5u);
  Add(u"s6", u"100", u"200");
  // Boxes add up through the test: a count of 3 also shows that storing s1 to s5 raised none.
  ASSERT_EQ(host_.messageBoxes.size(), 3u);
  EXPECT_EQ(host_.messageBoxes[2].text, u"The maximum number is 5.\nPlease remove one.\n");
  EXPECT_EQ(ServerForms().size(), 5u);
}

// Typing a name puts the caret into the name box as a click does, so Add
// is there to press, again after each Add.
TEST_F(FormsPage, TypingTheNameEnablesAdd) {
  OpenDocumentSheet();
  EXPECT_FALSE(Enabled(Page(), IDC_FORM_ADD));
  // Enter is used without the click that the Add helper makes first, so the typing alone must
  // enable the button.
  Enter(u"Typed", u"100", u"200");
  EXPECT_TRUE(Enabled(Page(), IDC_FORM_ADD));
  ASSERT_EQ(ClickControl(Page(), IDC_FORM_ADD), InputResult::Done);
  EXPECT_FALSE(Enabled(Page(), IDC_FORM_ADD));
  ASSERT_EQ(TypeText(Page(), IDC_FORM_NAME, u"Next"), InputResult::Done);
  EXPECT_TRUE(Enabled(Page(), IDC_FORM_ADD));
  // Next is typed but not added, so the server still holds only the first name.
  EXPECT_EQ(ServerForms(), std::vector<std::u16string>{u"Typed"});
}

TEST_F(FormsPage, AStoredNameIsReplacedInItsPlaceOnlyOnYes) {
  OpenDocumentSheet();
  Add(u"One", u"100", u"200");
  Add(u"Two", u"110", u"210");
  ASSERT_EQ(ClickControl(Page(), IDC_FORM_NAME), InputResult::Done);
  Enter(u"One", u"120", u"220");
  // Taken after the typing, so that the comparisons below measure the press of Add alone.
  const int changed = sheet_->ChangedCount();
  // No leaves the server's form and the sheet's change count as they were. The typed size stays in
  // the fields, so the second press can store it without typing it again.
  host_.answers = {IDNO};
  ASSERT_EQ(ClickControl(Page(), IDC_FORM_ADD), InputResult::Done);
  EXPECT_EQ(sheet_->ChangedCount(), changed);
  EXPECT_EQ(ServerFormSize(u"One").cx, 100000);
  host_.answers = {IDYES};
  ASSERT_EQ(ClickControl(Page(), IDC_FORM_ADD), InputResult::Done);
  EXPECT_EQ(ServerFormSize(u"One").cx, 120000);
  // The replaced size keeps row 1 ahead of Two instead of moving to the end, and it becomes the
  // selected row.
  EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"User Defined Size", u"One", u"Two"}));
  EXPECT_EQ(Selected(), 1);
  EXPECT_GT(sheet_->ChangedCount(), changed);
}

TEST_F(FormsPage, DeleteMovesTheLaterSizesUp) {
  OpenDocumentSheet();
  for (const char16_t* name : {u"s1", u"s2", u"s3", u"s4", u"s5"}) Add(name, u"100", u"200");
  // Row 2 is s2, held in slot 1; s3, s4 and s5 must each move up one slot when it goes.
  ASSERT_EQ(SelectItem(Page(), IDC_FORM_LIST, 2), InputResult::Done);
  EXPECT_EQ(Text(Page(), IDC_FORM_NAME), u"s2");
  host_.answers = {IDYES};
  ASSERT_EQ(ClickControl(Page(), IDC_FORM_DELETE), InputResult::Done);
  EXPECT_EQ(ServerForms(), (std::vector<std::u16string>{u"s1", u"s3", u"s4", u"s5"}));
  EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"User Defined Size", u"s1", u"s3", u"s4", u"s5"}));
  EXPECT_EQ(Text(Page(), IDC_FORM_NAME), u"User Defined Size");
  EXPECT_FALSE(Enabled(Page(), IDC_FORM_DELETE));
  const OEMDEV& r = UserFormsRecord();
  // last counts the stored sizes, five less one. s3 moves from slot 2 to slot 1 and its index must
  // be renumbered to match.
  EXPECT_EQ(r.user.last, 4);
  EXPECT_EQ(r.userSize[1].index, 1);
  // The built-in entry stays where it is.
  EXPECT_EQ(std::u16string(r.userSize[USERSIZE_BUILTIN].name.data()), u"User Defined Size");
  EXPECT_EQ(std::u16string(r.userSize[3].name.data()), u"s5");
  // Slot 4 is the one left over. It must not take the built-in entry's name, as it would if that
  // entry moved up along with the sizes.
  EXPECT_NE(std::u16string(r.userSize[4].name.data()), u"User Defined Size");
  // Answering No to the question keeps s1, so four forms remain.
  host_.answers = {IDNO};
  ASSERT_EQ(SelectItem(Page(), IDC_FORM_LIST, 1), InputResult::Done);
  ASSERT_EQ(ClickControl(Page(), IDC_FORM_DELETE), InputResult::Done);
  EXPECT_EQ(ServerForms().size(), 4u);
}

// Delete sent while the built-in row is selected (the button is disabled
// then, but the command can still come) asks nothing and deletes nothing.
TEST_F(FormsPage, DeleteOnTheBuiltInRowChangesNothing) {
  OpenDocumentSheet();
  Add(u"s1", u"100", u"200");
  // Add left s1 selected, so the built-in row has to be chosen again.
  ASSERT_EQ(SelectItem(Page(), IDC_FORM_LIST, 0), InputResult::Done);
  EXPECT_FALSE(Enabled(Page(), IDC_FORM_DELETE));
  // A copy, not a reference, so that it keeps the state from before the command.
  const OEMDEV before = UserFormsRecord();
  // With Yes waiting, a question asked by mistake would be answered and the deletion would show in
  // the checks below.
  host_.answers = {IDYES};
  host_.messageBoxes.clear();
  // Sent straight to the page, because a disabled button cannot deliver the click.
  Page().OnChildNotify(IDC_FORM_DELETE, BN_CLICKED);
  EXPECT_TRUE(host_.messageBoxes.empty());
  EXPECT_EQ(ServerForms(), std::vector<std::u16string>{u"s1"});
  EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"User Defined Size", u"s1"}));
  // Comparing the encoded records covers the fields that the checks above do not name.
  EXPECT_EQ(UserFormsRecord().Encode(), before.Encode());
}

// A name the server refuses (it names forms in any case of letters, and no
// form without a name) is not listed as if it were stored: a message says
// it was not.
TEST_F(FormsPage, ASizeTheServerRefusesIsNotListed) {
  OpenDocumentSheet();
  Add(u"Kept", u"100", u"200");
  // KEPT and kept differ from Kept in their letters, so the page sees new names and asks about no
  // replacement; the refusal comes from the server.
  for (const char16_t* name : {u"letter", u"", u"KEPT", u"kept"}) {
    // A new capture for each name, so that the line looked for below belongs to this attempt and
    // not to an earlier one.
    DebugCapture debug;
    host_.messageBoxes.clear();
    host_.answers = {IDOK};
    Add(name, u"100", u"200");
    ASSERT_EQ(host_.messageBoxes.size(), 1u) << Utf16ToUtf8(name);
    EXPECT_EQ(host_.messageBoxes[0].type, 0x30u);
    EXPECT_EQ(host_.messageBoxes[0].text,
              u"The paper size could not be stored on the print server.\n"
              u"Its name must not be empty, nor name another paper size in capital or small letters.\n");
    EXPECT_EQ(ServerForms(), std::vector<std::u16string>{u"Kept"});
    EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"User Defined Size", u"Kept"}));
    // The count stays at 1: the refused size is kept out of the record as well as the list.
    EXPECT_EQ(UserFormsRecord().user.last, 1);
    bool reported = false;
    // Only the start of the line is compared, leaving the rest of its text free to vary.
    for (const auto& line : debug.Lines()) reported = reported || line.starts_with("UI:  N.G. AddForm - ");
    EXPECT_TRUE(reported);
  }
}

}  // namespace
