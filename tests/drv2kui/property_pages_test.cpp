// The pages the plug-in adds to the two sheets, the About page and the
// "Other Settings" page, driven as a person drives them.
#include "drv2kui/pages/property_sheets.h"

#include <gtest/gtest.h>

#include "drv2kui/pages/other_options_page.h"
#include "drv2kui/pages/page_resources.h"
#include "platform/ui/sim/draw_control.h"
#include "platform/ui/sim/help.h"
#include "platform/spooler/winspool.h"
#include "platform/ui/sim/input.h"
#include "platform/win/errors.h"
#include "platform/win/profile.h"
#include "platform/win/strings.h"
#include "tests/drv2kui/support/sheet_pages.h"

namespace {

// Lies in the folder that SheetPages::SetUp creates, so the pages can write it and Setting can
// read it back.
constexpr char16_t kSettingsFile[] = u"C:\\Program Files (x86)\\VK\\D4710LW\\D4710LW_SMD.DAT";

// Yields "-" when the section or key is absent, so a missing entry can't pass for an empty one;
// values are cut at 63 characters.
std::u16string Setting(const char16_t* section, const char16_t* key) {
  WCHAR value[64] = {};
  GetPrivateProfileStringW(section, key, u"-", value, 64, kSettingsFile);
  return value;
}

using PropertyPages = SheetPages;

TEST_F(PropertyPages, EntriesRefuseAnInfoRecordOfAnotherVersion) {
  for (auto entry : {hrOEMDocumentPropertySheets, hrOEMDevicePropertySheets}) {
    PROPSHEETUI_INFO info{};
    info.Version = 0x0101;
    // Cleared so that the code checked below comes from this entry's call and not from the one
    // before.
    SetLastError(0);
    EXPECT_EQ(entry(&info, 0), E_FAIL);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(entry(nullptr, 0), E_FAIL);
  }
}

// Each reason answers through info.Result: the header request gives 1, SET_RESULT passes on the
// caller's 42, DESTROY gives 1, and GET_ICON or the unknown reason 9 gives 0. The return value is
// S_OK for all of them.
TEST_F(PropertyPages, ReasonsOtherThanInitAnswerInTheResult) {
  PROPSHEETUI_INFO info{};
  info.Version = PROPSHEETUI_INFO_VERSION;
  PROPSHEETUI_INFO_HEADER header{};
  info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
  EXPECT_EQ(hrOEMDocumentPropertySheets(&info, reinterpret_cast<LPARAM>(&header)), S_OK);
  EXPECT_EQ(std::u16string(header.pTitle), u"OEM UI Page");
  EXPECT_EQ(info.Result, 1u);
  SETRESULT_INFO result{sizeof(SETRESULT_INFO), 0, nullptr, 42};
  info.Reason = PROPSHEETUI_REASON_SET_RESULT;
  EXPECT_EQ(hrOEMDevicePropertySheets(&info, reinterpret_cast<LPARAM>(&result)), S_OK);
  EXPECT_EQ(info.Result, 42u);
  for (WORD reason : {PROPSHEETUI_REASON_DESTROY, PROPSHEETUI_REASON_GET_ICON, WORD{9}}) {
    info.Reason = reason;
    // A value none of these reasons answers with, so a Result left untouched would fail the check.
    info.Result = 7;
    EXPECT_EQ(hrOEMDocumentPropertySheets(&info, 0), S_OK);
    EXPECT_EQ(info.Result, reason == PROPSHEETUI_REASON_DESTROY ? 1u : 0u);
  }
}

// INIT takes the public DEVMODE's own codes and the printer's forms into the
// private part, writes the name and port, and adds 117 before 113.
TEST_F(PropertyPages, DocumentSheetStartsWithTheUserSizesPageThenOtherSettings) {
  // Seven fields, each with a value no other one has.
  publicDM_.dmDefaultSource = 15;
  publicDM_.dmCopies = 3;
  publicDM_.dmOrientation = DMORIENT_LANDSCAPE;
  publicDM_.dmPrintQuality = 1200;
  publicDM_.dmYResolution = 300;
  publicDM_.dmPaperSize = DMPAPER_B5;
  publicDM_.dmCollate = DMCOLLATE_TRUE;
  // Added before the sheet opens, because the forms are read at INIT. Sizes are in thousandths of
  // a millimetre: 100000 by 150000 is 100 by 150 mm.
  FORM_INFO_1W form{FORM_USER, const_cast<LPWSTR>(u"Card"), {100000, 150000}, {0, 0, 100000, 150000}};
  ASSERT_TRUE(AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(&form)));
  OpenDocumentSheet();
  EXPECT_EQ(sheet_->TemplateId(0), IDD_USER_FORMS);
  EXPECT_EQ(sheet_->TemplateId(1), IDD_OTHER_SETTINGS);
  EXPECT_EQ(sheet_->Title(0), u"User Defined Size");
  EXPECT_EQ(sheet_->Title(1), u"Other Settings");
  EXPECT_NE(sheet_->InitResult(), 0u);
  const OEMDEV r = Private();
  EXPECT_EQ(r.PaperSource, 15);
  EXPECT_EQ(r.Copies, 3);
  EXPECT_EQ(r.Orientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(r.xResolution, 1200);
  EXPECT_EQ(r.yResolution, 300);
  EXPECT_EQ(r.PaperSize, DMPAPER_B5);
  EXPECT_EQ(r.Collate, DMCOLLATE_TRUE);
  EXPECT_EQ(r.user.last, 1);
  EXPECT_EQ(Setting(u"DRVDRV", u"MDL"), kPagesPrinter);
  // The port of the printer added in SetUp, not the build's default USB001.
  EXPECT_EQ(Setting(u"DRVSPA", u"zPort"), u"USB002");
}

TEST_F(PropertyPages, DeviceSheetShowsOnlyTheAboutPage) {
  std::string error;
  auto sheet = PluginPages::Open(hrOEMDevicePropertySheets, &param_, &error);
  ASSERT_TRUE(sheet) << error;
  ASSERT_EQ(sheet->PageCount(), 1u);
  EXPECT_EQ(sheet->TemplateId(0), IDD_ABOUT);
  EXPECT_EQ(sheet->Title(0), u"About");
  EXPECT_EQ(Text(sheet->Page(0), 1222), u"D4710LW USB");
  EXPECT_EQ(Text(sheet->Page(0), 1224), u"Version 0.0.0.3");
}

// Context help names the help-id table; the About picture, without its
// bitmap, is dark gray.
TEST_F(PropertyPages, ContextHelpAndTheAboutPicture) {
  OpenDocumentSheet();
  HELPINFO info{sizeof info, HELPINFO_WINDOW, 1133, OtherPage().GetDlgItem(1133)->GetSafeHwnd(), 0, {0, 0}};
  EXPECT_EQ(OtherPage().WindowProc(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
  EXPECT_EQ(UserFormsPage().WindowProc(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(UserFormsPage().GetSafeHwnd()), 0),
            TRUE);
  // The log keeps the calls in order, WM_HELP first and WM_CONTEXTMENU second; the size is
  // asserted because the indexing below relies on it.
  ASSERT_EQ(WinHelpCalls().size(), 2u);
  EXPECT_EQ(WinHelpCalls()[0].command, HELP_WM_HELP);
  // WM_HELP passes on the handle of the control, while the context menu passes the window that
  // came in wParam, here the page itself.
  EXPECT_EQ(WinHelpCalls()[0].window, info.hItemHandle);
  EXPECT_EQ(WinHelpCalls()[1].command, HELP_CONTEXTMENU);
  EXPECT_EQ(WinHelpCalls()[1].window, UserFormsPage().GetSafeHwnd());
  // For these commands the data is the address of a table of DWORD pairs, control id then help id,
  // ended by a pair of zeros. The eight values compared are three pairs and that end.
  const auto* ids = reinterpret_cast<const DWORD*>(WinHelpCalls()[0].data);
  EXPECT_EQ(std::vector<DWORD>(ids, ids + 8), (std::vector<DWORD>{1111, 1021, 1112, 1021, 1113, 1021, 0, 0}));

  std::string error;
  auto device = PluginPages::Open(hrOEMDevicePropertySheets, &param_, &error);
  ASSERT_TRUE(device);
  auto picture = DrawControl(device->Page(0), 1221);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->Pixel(picture->width / 2, picture->height / 2), RGB(64, 64, 64));
}

// WritePortName is called directly, with no sheet open, so the entry can't come from INIT. A null
// handle leaves no port to query, yet the key is still written, with USB001 and not the printer's
// USB002.
TEST_F(PropertyPages, APortThatCannotBeReadIsTheBuildsDefault) {
  WritePortName(nullptr);
  EXPECT_EQ(Setting(u"DRVSPA", u"zPort"), u"USB001");
}

TEST_F(PropertyPages, HelpOnEveryPageOpensContext1003) {
  OpenDocumentSheet();
  std::string error;
  auto device = PluginPages::Open(hrOEMDevicePropertySheets, &param_, &error);
  ASSERT_TRUE(device);
  for (CDlgProcDialog* page : {&sheet_->Page(0), &sheet_->Page(1), &device->Page(0)}) {
    // Emptied for each page, so that exactly one call is expected every time.
    ResetWinHelpForTesting();
    // PSN_ codes are negative while NMHDR::code is unsigned, hence the cast.
    NMHDR header{nullptr, 0, static_cast<UINT>(PSN_HELP)};
    EXPECT_EQ(page->WindowProc(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)), TRUE);
    // The dialog procedure's return value says that the message was handled; the answer to the
    // notice itself goes through DWLP_MSGRESULT.
    EXPECT_EQ(page->WindowLong(DWLP_MSGRESULT), TRUE);
    ASSERT_EQ(WinHelpCalls().size(), 1u);
    EXPECT_EQ(WinHelpCalls()[0].command, HELP_CONTEXT);
    // With HELP_CONTEXT the data is the context number itself, not an address.
    EXPECT_EQ(WinHelpCalls()[0].data, 1003u);
    EXPECT_TRUE(WinHelpCalls()[0].file.ends_with(u"\\K4ZZR2HL.HLP"));
  }
}

// The sheet's notices, Apply among them, are answered with no error on both
// pages and change nothing: the values went into the private part already.
TEST_F(PropertyPages, SheetNoticesAreAcceptedAndChangeNothing) {
  OpenDocumentSheet();
  // Taken after opening, because INIT itself writes to the private part.
  const auto before = Private().Encode();
  for (const int code : {PSN_SETACTIVE, PSN_KILLACTIVE, PSN_APPLY, PSN_RESET}) {
    // 0 lets PSN_KILLACTIVE leave the page and is PSNRET_NOERROR for PSN_APPLY.
    for (const size_t page : {0u, 1u}) EXPECT_EQ(sheet_->Notify(page, code), 0) << "page " << page << ", " << code;
  }
  EXPECT_EQ(Private().Encode(), before);
}

// ---- "Other Settings" ----

TEST_F(PropertyPages, OtherSettingsShowsTheRatioOnlyWhileZoomIsOn) {
  struct Case {
    SHORT zoom;
    SHORT ratio;
    const char16_t* shown;
    SHORT stored;
  };
  for (const Case& c : {Case{0, 130, u"100", 100}, Case{1, 130, u"130", 130}}) {
    SetPrivate([&](OEMDEV& r) {
      r.ZoomOptions = c.zoom;
      r.ZoomRatio = c.ratio;
    });
    OpenDocumentSheet();
    EXPECT_EQ(Text(OtherPage(), IDC_ZOOM_RATIO), c.shown);
    EXPECT_EQ(Private().ZoomRatio, c.stored);
    EXPECT_EQ(Checked(OtherPage(), IDC_ZOOM_OPTIONS), static_cast<UINT>(c.zoom));
    for (int id : {1136, IDC_ZOOM_RATIO, IDC_ZOOM_SCROLL, 1139}) EXPECT_EQ(Enabled(OtherPage(), id), c.zoom == 1) << id;
  }
}

// Line and page codes both move by 10, up raising the ratio, and the result is held to the range:
// 55 - 10 = 45 becomes 50, 145 + 10 = 155 becomes 150. At a limit already, or on SB_THUMBTRACK,
// nothing moves and no change is sent.
TEST_F(PropertyPages, RatioScrollsByTenWithin50To150) {
  struct Case {
    SHORT ratio;
    int code;
    SHORT after;
    bool sent;
  };
  const Case cases[] = {{150, SB_LINEUP, 150, false}, {55, SB_LINEDOWN, 50, true}, {100, SB_PAGEDOWN, 90, true},
                        {100, SB_PAGEUP, 110, true},  {100, SB_THUMBTRACK, 100, false},
                        {50, SB_PAGEDOWN, 50, false}, {145, SB_LINEUP, 150, true}};
  for (const Case& c : cases) {
    SetPrivate([&](OEMDEV& r) {
      r.ZoomOptions = 1;
      r.ZoomRatio = c.ratio;
    });
    OpenDocumentSheet();
    // Opening may count changes of its own, so the check is on the growth from here.
    const int before = sheet_->ChangedCount();
    ASSERT_EQ(ScrollControl(OtherPage(), IDC_ZOOM_SCROLL, c.code), InputResult::Done);
    EXPECT_EQ(Private().ZoomRatio, c.after) << c.ratio << " " << c.code;
    EXPECT_EQ(Text(OtherPage(), IDC_ZOOM_RATIO), Utf8ToUtf16(std::to_string(c.after)));
    EXPECT_EQ(sheet_->ChangedCount() > before, c.sent) << c.ratio << " " << c.code;
  }
}

TEST_F(PropertyPages, HighPrecisionAndZoomFollowTheirControls) {
  OpenDocumentSheet();
  const int opened = sheet_->ChangedCount();
  EXPECT_EQ(Checked(OtherPage(), IDC_HIGH_PRECISION_OFF), 1u);
  ASSERT_EQ(ClickControl(OtherPage(), IDC_HIGH_PRECISION_ON), InputResult::Done);
  EXPECT_EQ(Private().HighPrecision, 1);
  EXPECT_EQ(Checked(OtherPage(), IDC_HIGH_PRECISION_OFF), 0u);
  ASSERT_EQ(ClickControl(OtherPage(), IDC_HIGH_PRECISION_OFF), InputResult::Done);
  EXPECT_EQ(Private().HighPrecision, 0);

  ASSERT_EQ(ClickControl(OtherPage(), IDC_ZOOM_OPTIONS), InputResult::Done);
  EXPECT_EQ(Private().ZoomOptions, 1);
  EXPECT_TRUE(Enabled(OtherPage(), IDC_ZOOM_SCROLL));
  ASSERT_EQ(ScrollControl(OtherPage(), IDC_ZOOM_SCROLL, SB_LINEUP), InputResult::Done);
  // Clearing the box leaves the scrolled 110 in the record. The return to 100 happens when a page
  // is opened with zoom off, not here.
  ASSERT_EQ(ClickControl(OtherPage(), IDC_ZOOM_OPTIONS), InputResult::Done);
  EXPECT_EQ(Private().ZoomOptions, 0);
  EXPECT_EQ(Private().ZoomRatio, 110);
  EXPECT_FALSE(Enabled(OtherPage(), IDC_ZOOM_SCROLL));
  // Each of the four clicks ends with one change notice; the scroll that
  // moved the ratio sends one and, showing the ratio, raises the edit's
  // change command, which ends with one more.
  EXPECT_EQ(sheet_->ChangedCount() - opened, 6);
}

// Each field set here, HighPrecision apart, starts at a value other than the one expected after
// the click, so a field the button skipped would show. lh.placement goes from 0 to 1 but
// wm.placement from 1 to 0, since their defaults differ.
TEST_F(PropertyPages, DefaultResetsZoomAndWatermarkButKeepsHighPrecision) {
  SetPrivate([](OEMDEV& r) {
    r.ZoomOptions = 1;
    r.ZoomRatio = 130;
    r.ZoomPaperSize = DMPAPER_LETTER;
    r.ZoomLocation = 1;
    r.HighPrecision = 1;
    r.Rotate180 = 1;
    r.DSided = 1;
    r.lh.printing = 1;
    r.lh.placement = 0;
    r.wm.printing = 1;
    r.wm.placement = 1;
  });
  OpenDocumentSheet();
  ASSERT_EQ(ClickControl(OtherPage(), IDC_OTHER_DEFAULT), InputResult::Done);
  const OEMDEV r = Private();
  EXPECT_EQ(r.ZoomOptions, 0);
  EXPECT_EQ(r.ZoomRatio, 100);
  EXPECT_EQ(r.ZoomPaperSize, DMPAPER_A4);
  EXPECT_EQ(r.ZoomLocation, 0);
  EXPECT_EQ(r.Rotate180, 0);
  EXPECT_EQ(r.DSided, 0);
  EXPECT_EQ(r.Resolution, 600);
  EXPECT_EQ(r.lh.printing, 0);
  EXPECT_EQ(r.lh.placement, 1);
  EXPECT_EQ(r.wm.printing, 0);
  EXPECT_EQ(r.wm.placement, 0);
  EXPECT_EQ(r.HighPrecision, 1);
  // The controls have to follow the record, or the page would go on showing values that are no
  // longer stored.
  EXPECT_EQ(Checked(OtherPage(), IDC_HIGH_PRECISION_ON), 1u);
  EXPECT_EQ(Text(OtherPage(), IDC_ZOOM_RATIO), u"100");
  EXPECT_EQ(Checked(OtherPage(), IDC_ZOOM_OPTIONS), 0u);
  EXPECT_FALSE(Enabled(OtherPage(), IDC_ZOOM_SCROLL));
  EXPECT_EQ(Checked(OtherPage(), IDC_WM_PLACEMENT_0), 1u);
  EXPECT_FALSE(Enabled(OtherPage(), IDC_WM_EDIT));
}

TEST_F(PropertyPages, LabelsWithoutATextFileAreTheBuiltInOnes) {
  OpenDocumentSheet();
  EXPECT_EQ(Text(OtherPage(), 1156), u"高精度模式");
  EXPECT_EQ(Text(OtherPage(), IDC_HIGH_PRECISION_OFF), u"关");
  EXPECT_EQ(Text(OtherPage(), IDC_HIGH_PRECISION_ON), u"开");
  EXPECT_EQ(Text(OtherPage(), IDC_ZOOM_OPTIONS), u"缩放选项");
  EXPECT_EQ(Text(OtherPage(), 1136), u"缩放比");
  EXPECT_EQ(Text(OtherPage(), IDC_OTHER_DEFAULT), u"默认");
}

// The hidden controls act where a template shows them.
TEST_F(PropertyPages, HiddenControlsActWhenShown) {
  // lh.printing starts at 1 so that the click on IDC_WM_PRINTING can be seen to clear it.
  SetPrivate([](OEMDEV& r) {
    r.ZoomOptions = 1;
    r.lh.printing = 1;
  });
  publicDM_.dmPaperSize = DMPAPER_A4;
  OpenDocumentSheet();
  // The simulated input refuses a click that a person could not make, so the controls are shown
  // before they are used.
  EXPECT_EQ(ClickControl(OtherPage(), IDC_WM_PRINTING), InputResult::Hidden);
  for (int id : {IDC_WM_PRINTING, IDC_ZOOM_PAPER_LIST, IDC_LOCATION_CENTRE}) Show(OtherPage(), id);

  ASSERT_EQ(ClickControl(OtherPage(), IDC_WM_PRINTING), InputResult::Done);
  EXPECT_EQ(Private().wm.printing, 1);
  EXPECT_EQ(Private().lh.printing, 0);
  EXPECT_TRUE(Enabled(OtherPage(), IDC_WM_EDIT));

  // 23 papers without the oversize ones: A5 is row 1; A4 to A5 zooms to 70
  // percent.
  auto* list = dynamic_cast<CComboBox*>(OtherPage().GetDlgItem(IDC_ZOOM_PAPER_LIST));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 23);
  EXPECT_EQ(list->GetCurSel(), 0);
  // Row 1 is index 2 in the paper table, code DMPAPER_A5. 148 * 100 / 210 = 70.5 and 210 * 100 /
  // 297 = 70.7, so the ratio is 70.
  ASSERT_EQ(SelectItem(OtherPage(), IDC_ZOOM_PAPER_LIST, 1), InputResult::Done);
  EXPECT_EQ(Private().ZoomPaperSize, DMPAPER_A5);
  EXPECT_EQ(Private().ZoomRatio, 70);
  EXPECT_EQ(Text(OtherPage(), IDC_ZOOM_RATIO), u"70");

  ASSERT_EQ(ClickControl(OtherPage(), IDC_LOCATION_CENTRE), InputResult::Done);
  EXPECT_EQ(Private().ZoomLocation, 1);
}

// The hidden watermark type radios, shown: 1161 takes placement 1 and the
// text type; 1160 takes placement 0 and leaves the type.
TEST_F(PropertyPages, WatermarkTypeRadiosSetThePlacement) {
  // The type starts at 2, so that the 0 stored by the first radio can be told from the starting
  // value.
  SetPrivate([](OEMDEV& r) {
    r.wm.printing = 1;
    r.wm.placement = 0;
    r.wm.type = 2;
  });
  OpenDocumentSheet();
  for (int id : {IDC_WM_PLACEMENT_0, IDC_WM_PLACEMENT_1}) Show(OtherPage(), id);
  EXPECT_EQ(Checked(OtherPage(), IDC_WM_PLACEMENT_0), 1u);
  ASSERT_EQ(ClickControl(OtherPage(), IDC_WM_PLACEMENT_1), InputResult::Done);
  EXPECT_EQ(Private().wm.placement, 1);
  EXPECT_EQ(Private().wm.type, 0);
  EXPECT_EQ(Checked(OtherPage(), IDC_WM_PLACEMENT_1), 1u);
  EXPECT_EQ(Checked(OtherPage(), IDC_WM_PLACEMENT_0), 0u);
  // Puts 2 back into the bytes the open page works on. That it survives the next click shows that
  // IDC_WM_PLACEMENT_0 neither resets the type nor writes back the 0 of the click before.
  SetPrivate([](OEMDEV& r) { r.wm.type = 2; });
  ASSERT_EQ(ClickControl(OtherPage(), IDC_WM_PLACEMENT_0), InputResult::Done);
  EXPECT_EQ(Private().wm.placement, 0);
  EXPECT_EQ(Private().wm.type, 2);
  EXPECT_EQ(Checked(OtherPage(), IDC_WM_PLACEMENT_0), 1u);
  EXPECT_EQ(Checked(OtherPage(), IDC_WM_PLACEMENT_1), 0u);
}

// A page that started without a private part leaves every command alone.
TEST_F(PropertyPages, AFailedStartIgnoresCommands) {
  // The block lacks a private part only while the sheet starts. The pointer is put back at once,
  // so a page that looked at param_ again later would find bytes to change and fail the test.
  param_.pOEMDM = nullptr;
  OpenDocumentSheet();
  param_.pOEMDM = privateDM_.data();
  const OEMDEV before = Private();
  const int changed = sheet_->ChangedCount();
  // Done says that the click reached the control, not that anything came of it; the proof is in
  // the unchanged bytes and count below.
  EXPECT_EQ(ClickControl(OtherPage(), IDC_HIGH_PRECISION_ON), InputResult::Done);
  EXPECT_EQ(ClickControl(OtherPage(), IDC_OTHER_DEFAULT), InputResult::Done);
  EXPECT_EQ(ScrollControl(OtherPage(), IDC_ZOOM_SCROLL, SB_LINEUP), InputResult::Done);
  EXPECT_EQ(Private().Encode(), before.Encode());
  EXPECT_EQ(sheet_->ChangedCount(), changed);
}

}  // namespace
