// The watermark dialog, opened from the Other Settings page's Edit button
// (which the template hides; shown here as the console's --show-hidden
// does).
#include "drv2kui/pages/watermark_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/text_units.h"
#include "drv2kui/pages/other_options_page.h"
#include "platform/ui/sim/draw_control.h"
#include "platform/ui/sim/input.h"
#include "platform/win/strings.h"
#include "tests/drv2kui/support/sheet_pages.h"
#include "tests/drv2kui/watermark/support/watermark_folder.h"

namespace {

// Drives the watermark dialog through its controls and compares the stored watermark settings, the
// control texts and the files in the data folder. A test puts its starting values in with
// SetPrivate, then calls Run, which opens the dialog from the page and plays a script inside it.
// Edits reach the settings while the dialog is still open, so scripts read Wm() straight after an
// input, and the cancel tests read it again after Run to see the old values back. A test that
// looks at files needs its WaterMarkMachine in place before Run.
class WaterMarkDialog : public SheetPages {
 protected:
  // Printing starts at 1 in every test; the tests of Default and of an empty text rely on that to
  // tell kept from switched off.
  void SetUp() override {
    SheetPages::SetUp();
    SetPrivate([](OEMDEV& r) { r.wm.printing = 1; });
  }
  // Opens the dialog from the page and runs the script in it; the dialog's
  // result.
  INT_PTR Run(std::function<void(CDialog&)> script) {
    // Several Run calls in one test share one sheet, so settings changed between them must reach a
    // sheet that is already open.
    if (!sheet_) OpenDocumentSheet();
    for (int id : {IDC_WM_PRINTING, IDC_WM_EDIT}) Show(OtherPage(), id);
    // -2 stays if the script is never played, and -1 means the script finished with the dialog
    // still open. Neither can be mistaken for the 0 of Cancel or the 1 of OK.
    INT_PTR result = -2;
    // The script is queued before the click because the click does not return until the dialog is
    // done. Capturing result by reference is sound for the same reason. A failed ASSERT inside a
    // script leaves only the script, so the result is still recorded.
    host_.modalScripts.push_back([&, script](CDialog& dialog) {
      script(dialog);
      result = dialog.IsEnded() ? dialog.GetResult() : -1;
    });
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(ClickControl(OtherPage(), IDC_WM_EDIT), InputResult::Done);
    return result;
  }
  // Returns a copy, so a value taken before Run keeps the old settings while the dialog changes
  // the live ones.
  PRINTINGOPTIONS Wm() const { return Private().wm; }
};

TEST_F(WaterMarkDialog, SpinBarsWrapToTheOtherEnd) {
  struct Case {
    int bar;
    // A pointer to member lets one table and one loop cover size, intensity and angle.
    SHORT PRINTINGOPTIONS::*field;
    SHORT start;
    int code;
    SHORT after;
  };
  // A line step is 1 and a page step 10, and "up" raises the value. A step past a limit lands on
  // the opposite limit, with no remainder carried over: angle 355 + 10 = 365 gives 0, not 5, and 5
  // - 10 gives 359. A step that lands exactly on a limit stays there, as 140 + 10 = 150 does. The
  // end-of-scroll and thumb codes change nothing.
  const Case cases[] = {
      {IDC_WM_SIZE_SCROLL, &PRINTINGOPTIONS::fontsize, 150, SB_PAGEUP, 5},
      {IDC_WM_SIZE_SCROLL, &PRINTINGOPTIONS::fontsize, 5, SB_LINEDOWN, 150},
      {IDC_WM_SIZE_SCROLL, &PRINTINGOPTIONS::fontsize, 72, SB_LINEUP, 73},
      {IDC_WM_SIZE_SCROLL, &PRINTINGOPTIONS::fontsize, 140, SB_PAGEUP, 150},
      {IDC_WM_SIZE_SCROLL, &PRINTINGOPTIONS::fontsize, 15, SB_PAGEDOWN, 5},
      {IDC_WM_SIZE_SCROLL, &PRINTINGOPTIONS::fontsize, 72, SB_ENDSCROLL, 72},
      {IDC_WM_INTENSITY_SCROLL, &PRINTINGOPTIONS::intensity, 0, SB_LINEDOWN, 100},
      {IDC_WM_INTENSITY_SCROLL, &PRINTINGOPTIONS::intensity, 95, SB_PAGEUP, 0},
      {IDC_WM_INTENSITY_SCROLL, &PRINTINGOPTIONS::intensity, 50, SB_PAGEDOWN, 40},
      {IDC_WM_ANGLE_SCROLL, &PRINTINGOPTIONS::angle, 359, SB_LINEUP, 0},
      {IDC_WM_ANGLE_SCROLL, &PRINTINGOPTIONS::angle, 355, SB_PAGEUP, 0},
      {IDC_WM_ANGLE_SCROLL, &PRINTINGOPTIONS::angle, 5, SB_PAGEDOWN, 359},
      {IDC_WM_ANGLE_SCROLL, &PRINTINGOPTIONS::angle, 0, SB_THUMBTRACK, 0},
  };
  for (const Case& c : cases) {
    SetPrivate([&](OEMDEV& r) { r.wm.*(c.field) = c.start; });
    // -1 lies outside all three ranges, so a script that stops early fails the comparison below.
    SHORT after = -1;
    std::u16string shown;
    Run([&](CDialog& d) {
      ASSERT_EQ(ScrollControl(d, c.bar, c.code), InputResult::Done);
      after = Wm().*(c.field);
      // The number box is found by its control ID, which must be one below that of its spin bar;
      // renumbering either breaks this lookup.
      shown = d.GetDlgItemTextW(c.bar - 1);
    });
    EXPECT_EQ(after, c.after) << c.bar << " " << c.start << " " << c.code;
    EXPECT_EQ(shown, Utf8ToUtf16(std::to_string(c.after)));
  }
}

TEST_F(WaterMarkDialog, NumberBoxesClampWhatTheyStoreButShowWhatWasTyped) {
  struct Case {
    int box;
    const char16_t* typed;
    SHORT PRINTINGOPTIONS::*field;
    SHORT stored;
  };
  // The limits are 5 to 150 for size, 0 to 100 for intensity and 0 to 359 for angle. Text that is
  // no number stores the same as 0 would, so "ab" gives size 5.
  const Case cases[] = {
      {IDC_WM_SIZE, u"0", &PRINTINGOPTIONS::fontsize, 5},       {IDC_WM_SIZE, u"200", &PRINTINGOPTIONS::fontsize, 150},
      {IDC_WM_SIZE, u"ab", &PRINTINGOPTIONS::fontsize, 5},      {IDC_WM_SIZE, u"96", &PRINTINGOPTIONS::fontsize, 96},
      {IDC_WM_INTENSITY, u"101", &PRINTINGOPTIONS::intensity, 100}, {IDC_WM_INTENSITY, u"0", &PRINTINGOPTIONS::intensity, 0},
      {IDC_WM_ANGLE, u"360", &PRINTINGOPTIONS::angle, 359},     {IDC_WM_ANGLE, u"90", &PRINTINGOPTIONS::angle, 90},
  };
  for (const Case& c : cases) {
    Run([&](CDialog& d) {
      ASSERT_EQ(TypeText(d, c.box, c.typed), InputResult::Done);
      EXPECT_EQ(Wm().*(c.field), c.stored) << Utf16ToUtf8(c.typed);
      // The box is not rewritten after clamping: typing 200 leaves "200" on show while 150 is
      // stored.
      EXPECT_EQ(d.GetDlgItemTextW(c.box), c.typed);
    });
  }
  // A stored value out of range is clamped as soon as it is shown.
  SetPrivate([](OEMDEV& r) { r.wm.fontsize = 300; });
  // The script types nothing, so opening the dialog is by itself enough to change the stored 300
  // to 150.
  Run([&](CDialog& d) {
    EXPECT_EQ(Wm().fontsize, 150);
    EXPECT_EQ(d.GetDlgItemTextW(IDC_WM_SIZE), u"300");
  });
}

TEST_F(WaterMarkDialog, TheTextKeepsAtMostTwentyCharacters) {
  Run([&](CDialog& d) {
    // These are 21 letters; the last one, U, is refused by both the box and the setting.
    ASSERT_EQ(TypeText(d, IDC_WM_TEXT, u"ABCDEFGHIJKLMNOPQRSTU"), InputResult::Done);
    EXPECT_EQ(d.GetDlgItemTextW(IDC_WM_TEXT), u"ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(std::u16string(Wm().text.data()), u"ABCDEFGHIJKLMNOPQRST");
    // A paste of 25 characters is turned down whole: the earlier letters stay, rather than the
    // first 20 digits taking their place.
    ASSERT_EQ(PasteText(d, IDC_WM_TEXT, u"1234567890123456789012345"), InputResult::Done);
    EXPECT_EQ(std::u16string(Wm().text.data()), u"ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_WM_TEXT), u"ABCDEFGHIJKLMNOPQRST");
  });
  // A longer text stored elsewhere is cut once, at the start.
  SetPrivate([](OEMDEV& r) { SetFieldText(r.wm.text, u"abcdefghijklmnopqrstuvwxy"); });
  Run([&](CDialog& d) {
    EXPECT_EQ(std::u16string(Wm().text.data()), u"abcdefghijklmnopqrst");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_WM_TEXT), u"abcdefghijklmnopqrst");
  });
}

TEST_F(WaterMarkDialog, TheFontChooserStartsFromTheSettingsAndTakesTheChoice) {
  SetPrivate([](OEMDEV& r) {
    r.wm.bold = 1;
    r.wm.fontcolor = 0x123456;
  });
  Run([&](CDialog& d) {
    // No choice has been queued yet, so the chooser returns as cancelled and the settings must
    // come through unchanged.
    ASSERT_EQ(ClickControl(d, IDC_WM_FONT_SETTINGS), InputResult::Done);  // cancelled
    EXPECT_EQ(Wm().bold, 1);
    EXPECT_EQ(Wm().fontcolor, 0x123456u);
    FontChoice choice;
    choice.font.lfWeight = FW_NORMAL;
    choice.font.lfItalic = 1;
    CopyTerminated(std::u16string_view(u"DejaVu Serif"), choice.font.lfFaceName, LF_FACESIZE);
    // Tenths of a point: 365 is 36.5 points, stored as 36 because the fraction is dropped.
    choice.pointSize = 365;
    choice.color = 0x0000FF;
    host_.fontChoices.push_back(choice);
    ASSERT_EQ(ClickControl(d, IDC_WM_FONT_SETTINGS), InputResult::Done);
    const PRINTINGOPTIONS wm = Wm();
    // The normal weight of the choice clears the bold flag that was set before the dialog opened.
    EXPECT_EQ(wm.bold, 0);
    EXPECT_EQ(wm.italic, 1);
    EXPECT_EQ(wm.fontsize, 36);
    EXPECT_EQ(wm.fontcolor, 0x0000FFu);
    EXPECT_EQ(std::u16string(wm.fontname.data()), u"DejaVu Serif");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_WM_FONT_NAME), u"DejaVu Serif");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_WM_SIZE), u"36");
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_WM_ITALIC), 1u);
  });
  // The cancelled call is recorded too. The first one is examined because it shows what the
  // chooser was given before any choice altered the settings; only bold and the colour were set by
  // this test.
  ASSERT_EQ(host_.fontCalls.size(), 2u);
  const ChooseFontCall& call = host_.fontCalls[0];
  EXPECT_EQ(call.flags, 0x141u);
  EXPECT_EQ(call.font.lfHeight, 96);  // 72 points at 96 dpi
  EXPECT_EQ(call.font.lfWeight, FW_BOLD);
  EXPECT_EQ(call.font.lfPitchAndFamily, 0x22);
  EXPECT_EQ(call.color, 0x123456u);
  EXPECT_EQ(std::u16string(call.font.lfFaceName), u"Arial");
}

TEST_F(WaterMarkDialog, DefaultSetsTheFactoryWatermarkAndKeepsPrinting) {
  // The fields set here differ from the factory values, so the click has to change them. The
  // exception is outline, which must survive at 1.
  SetPrivate([](OEMDEV& r) {
    r.wm.placement = 1;
    r.wm.firstonly = 1;
    r.wm.intensity = 10;
    r.wm.angle = 3;
    r.wm.fontcolor = 0xFF;
    r.wm.underline = r.wm.strikeout = 1;
    SetFieldText(r.wm.text, u"Draft");
    r.wm.outline = 1;
  });
  Run([&](CDialog& d) {
    ASSERT_EQ(ClickControl(d, IDC_WM_DEFAULT), InputResult::Done);
    const PRINTINGOPTIONS wm = Wm();
    EXPECT_EQ(std::u16string(wm.text.data()), u"Confidential");
    EXPECT_EQ(std::u16string(wm.fontname.data()), u"Arial");
    EXPECT_EQ(wm.fontsize, 72);
    EXPECT_EQ(wm.fontcolor, 0x808080u);
    EXPECT_EQ(wm.intensity, 50);
    EXPECT_EQ(wm.angle, 55);
    EXPECT_EQ(wm.firstonly, 0);
    EXPECT_EQ(wm.placement, 0);
    // One sum checks that the four style flags are all off.
    EXPECT_EQ(wm.underline + wm.bold + wm.italic + wm.strikeout, 0);
    // Printing and outline are outside what Default resets, so both keep the values they had
    // before the click.
    EXPECT_EQ(wm.printing, 1);
    EXPECT_EQ(wm.outline, 1);
    EXPECT_EQ(d.GetDlgItemTextW(IDC_WM_TEXT), u"Confidential");
    EXPECT_EQ(d.GetDlgItemTextW(IDC_WM_ANGLE), u"55");
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_WM_UNDERLINE), 0u);
    PressEscape(d);
  });
}

// The first-page box shows the setting and each click turns it over.
TEST_F(WaterMarkDialog, TheFirstPageBoxTogglesFirstPageOnly) {
  for (const BYTE stored : {BYTE{0}, BYTE{1}}) {
    SetPrivate([&](OEMDEV& r) { r.wm.firstonly = stored; });
    Run([&](CDialog& d) {
      EXPECT_EQ(d.IsDlgButtonChecked(IDC_WM_FIRST_ONLY), static_cast<UINT>(stored));
      // Two clicks lead back to the start: stored 0 expects 1 then 0, stored 1 expects 0 then 1.
      // The cast is needed because 1 - stored is an int and the list must hold a single type.
      for (const BYTE after : {static_cast<BYTE>(1 - stored), stored}) {
        ASSERT_EQ(ClickControl(d, IDC_WM_FIRST_ONLY), InputResult::Done);
        EXPECT_EQ(Wm().firstonly, after);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_WM_FIRST_ONLY), static_cast<UINT>(after));
      }
      PressEscape(d);
    });
  }
}

TEST_F(WaterMarkDialog, CancelAndClosePutTheWatermarkBackAndWriteNothing) {
  // The plus sign turns the lambda into a plain function pointer, giving both list entries the
  // same type; without it the list's type cannot be deduced.
  for (auto end : {PressEscape, +[](CDialog& d) { return ChooseSystemCommand(d, SC_CLOSE); }}) {
    // A new machine for each way of closing, so the file check at the end cannot be affected by
    // the pass before.
    WaterMarkMachine machine;
    const PRINTINGOPTIONS before = Wm();
    const INT_PTR result = Run([&](CDialog& d) {
      ASSERT_EQ(TypeText(d, IDC_WM_TEXT, u"Secret"), InputResult::Done);
      ASSERT_EQ(ClickControl(d, IDC_WM_BOLD), InputResult::Done);
      // Shows that the edit had already reached the settings, so that closing really has something
      // to undo.
      EXPECT_EQ(Wm().bold, 1);
      end(d);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::u16string(Wm().text.data()), std::u16string(before.text.data()));
    EXPECT_EQ(Wm().bold, before.bold);
    EXPECT_FALSE(WaterMarkBytes(u"WaterMarkVA4.bmp").has_value());
  }
}

// With a bitmap type no file is written, so only the question is asked.
TEST_F(WaterMarkDialog, OkWithoutTextAsksWhetherToSwitchTheWatermarkOff) {
  SetPrivate([](OEMDEV& r) { r.wm.type = 1; });
  // Answers are used in order. No keeps the dialog open with printing still 1; Yes, at the second
  // Enter, ends it with result 1 and printing 0.
  host_.answers = {IDNO, IDYES};
  const INT_PTR result = Run([&](CDialog& d) {
    ASSERT_EQ(PasteText(d, IDC_WM_TEXT, u""), InputResult::Done);
    PressEnter(d);
    EXPECT_FALSE(d.IsEnded());
    EXPECT_EQ(Wm().printing, 1);
    PressEnter(d);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Wm().printing, 0);
  ASSERT_EQ(host_.messageBoxes.size(), 2u);
  EXPECT_EQ(host_.messageBoxes[0].type, 0x34u);
  // The page behind the dialog must follow as well: its own check box is cleared, not just the
  // setting.
  EXPECT_EQ(OtherPage().IsDlgButtonChecked(IDC_WM_PRINTING), 0u);
}

TEST_F(WaterMarkDialog, OkWritesTheBuildsFiles) {
  WaterMarkMachine machine;
  const INT_PTR result = Run([&](CDialog& d) {
    ASSERT_EQ(PasteText(d, IDC_WM_TEXT, u"Copy"), InputResult::Done);
    PressEnter(d);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(host_.messageBoxes.empty());
  const auto names = DataFolderNames();
  // Counted by name prefix because the folder can also hold files that are not watermark bitmaps.
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.starts_with("WaterMark"); }),
            27);
  const auto va4 = WaterMarkBytes(u"WaterMarkVA4.bmp");
  ASSERT_TRUE(va4.has_value());
  // 62 header bytes plus 7008 rows of 4960 / 8 = 620 bytes: 62 + 4,344,960.
  EXPECT_EQ(va4->size(), 4345022u);
}

// Files that could not all be written leave every file and the settings as
// the last confirmed watermark left them: the person is told, the dialog
// stays open, and Cancel puts the old watermark back.
TEST_F(WaterMarkDialog, OkThatCannotWriteTheFilesSaysSoAndKeepsTheOldWatermark) {
  WaterMarkMachine machine;
  // Stands in for the file of an earlier confirmed watermark; its short content makes any
  // overwrite show.
  ASSERT_TRUE(WriteFileAtomically(*MapWindowsPath(WaterMarkPath(u"WaterMarkVA4.bmp")), "old"));
  const PRINTINGOPTIONS before = Wm();
  const INT_PTR result = Run([&](CDialog& d) {
    ASSERT_EQ(PasteText(d, IDC_WM_TEXT, u"NEW TEXT"), InputResult::Done);
    {
      // The limit is far below the size of a full page bitmap, so writing must fail. Its scope
      // covers the Enter alone and has ended before the dialog is cancelled.
      FileSizeLimit limit(1000);
      PressEnter(d);
    }
    EXPECT_FALSE(d.IsEnded());
    PressEscape(d);
  });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(host_.messageBoxes.size(), 1u);
  EXPECT_EQ(host_.messageBoxes[0].type, 0x30u);
  // Searching backwards from position 0 can match only at the start, so this tests the opening
  // words and leaves the rest of the message free.
  EXPECT_EQ(host_.messageBoxes[0].text.rfind(u"The watermark files could not be written", 0), 0u);
  EXPECT_EQ(std::u16string(Wm().text.data()), std::u16string(before.text.data()));
  EXPECT_EQ(WaterMarkBytes(u"WaterMarkVA4.bmp"), "old");
  // The whole folder is compared, so a partly written file or any additional bitmap left behind
  // would fail here.
  EXPECT_EQ(DataFolderNames(), (std::vector<std::string>{"D4710LW_SMD.DAT", "WaterMarkVA4.bmp"}));
}

// The preview: white inside a black frame, the text in the toned colour
// (0x808080 at brightness 50 is drawn in 0xD6D6D6, never darker).
TEST_F(WaterMarkDialog, ThePreviewDrawsTheTonedTextInsideAFrame) {
  // Angle 0 keeps the text upright; the height check at the end holds only then, as turned text
  // would spread over more rows.
  SetPrivate([](OEMDEV& r) {
    SetFieldText(r.wm.text, u"Confidential");
    SetFieldText(r.wm.fontname, u"Arial");
    r.wm.fontsize = 72;
    r.wm.fontcolor = 0x808080;
    r.wm.intensity = 50;
    r.wm.angle = 0;
  });
  Run([&](CDialog& d) {
    auto picture = DrawControl(d, IDC_WM_PREVIEW);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 165);
    EXPECT_EQ(picture->height, 236);  // 63 to 208 dialog units: pixels 102 to 338
    for (LONG x = 0; x < picture->width; ++x) {
      EXPECT_EQ(picture->Pixel(x, 0), 0u);
      EXPECT_EQ(picture->Pixel(x, picture->height - 1), 0u);
    }
    int inked = 0;
    BYTE darkest = 0xFF;
    LONG top = picture->height;
    LONG bottom = 0;
    // The outermost pixels are left out because the black frame would otherwise count as ink and
    // pull the darkest value down to 0.
    for (LONG y = 1; y + 1 < picture->height; ++y) {
      for (LONG x = 1; x + 1 < picture->width; ++x) {
        const COLORREF c = picture->Pixel(x, y);
        if (c != RGB(255, 255, 255)) {
          ++inked;
          top = std::min(top, y);
          // One past the last inked row, so bottom - top is the number of rows the ink spans. With
          // no ink it would be 0 - 236, which the lower bound below rejects.
          bottom = std::max(bottom, y + 1);
          // The text's top is at the middle: nothing above it.
          EXPECT_GE(y, picture->height / 2) << x << "," << y;
        }
        darkest = std::min({darkest, GetRValue(c), GetGValue(c), GetBValue(c)});
      }
    }
    EXPECT_GT(inked, 20);
    // Equality checks both sides: no channel is darker than the toned colour, and at least one
    // pixel reaches it in full. Softened glyph edges may only be lighter.
    EXPECT_EQ(darkest, 0xD6);
    // Size 72 draws with a 15-pixel cell: the upright text's ink fits it.
    EXPECT_LE(bottom - top, 15);
    EXPECT_GE(bottom - top, 8);
  });
}

}  // namespace
