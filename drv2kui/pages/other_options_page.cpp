/*
 * Runs a property page whose controls write straight into the private DEVMODE part: a command
 * changes the record through ChangePrivatePart, and the check marks and enabled states follow from
 * it. WM_INITDIALOG has to come first, because it keeps the parameter block in the window data;
 * without a usable block, commands and scrolling are dropped. The zoom ratio can come from typing,
 * scrolling, a paper choice or the defaults, and putting a number into the edit raises a command
 * that stores it once more. g_OtherChanged is shared by the whole process and decides whether a
 * command is reported to the sheet.
 */
#include "drv2kui/pages/other_options_page.h"

#include <algorithm>
#include <string>

#include "common/debug_output.h"
#include "common/hook_guard.h"
#include "common/item_names.h"
#include "common/paper_table.h"
#include "drv2kui/devmode/paper_maps.h"
#include "drv2kui/devmode/private_part.h"
#include "drv2kui/options/opt_items.h"
#include "drv2kui/pages/page_common.h"
#include "drv2kui/pages/page_resources.h"
#include "drv2kui/pages/property_sheets.h"
#include "drv2kui/pages/watermark_dialog.h"
#include "platform/win/strings.h"

namespace {

constexpr int IDC_OUTPUT_PAPER_TEXT = 1168;
constexpr int kZoomStep = 10;
// Paper-name slots of the zoom paper list: every slot to 27 but the
// oversize papers.
constexpr int kLastListedPaperSlot = 27;

// Set by the first ratio write and never cleared: every command then tells
// the sheet that the page changed.
bool g_OtherChanged = false;

// Keeps a ratio within 50 to 150, so 30 becomes 50 and 400 becomes 150; the result fits a SHORT
// for that reason.
SHORT ClampRatio(LONG ratio) { return static_cast<SHORT>(std::clamp<LONG>(ratio, ZOOM_RATIO_MIN, ZOOM_RATIO_MAX)); }

// Lists the built-in names in slot order, then the user's forms. Skipped oversize slots make rows
// and slots drift apart, so a row has to be translated with PaperSel2DM and PaperDM2Sel and not
// used as a slot.
void SetZoomPaperList(HWND hDlg, const OEMDEV& r) {
  SendDlgItemMessageW(hDlg, IDC_ZOOM_PAPER_LIST, LB_RESETCONTENT, 0, 0);
  for (int slot = 0; slot <= kLastListedPaperSlot; ++slot) {
    if (IsOversizePaper(slot)) continue;
    SendDlgItemMessageW(hDlg, IDC_ZOOM_PAPER_LIST, LB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(g_PaperShortNames[static_cast<size_t>(slot)].data()));
  }
  // The walk stops at USERSIZE_BUILTIN even if the stored count is higher, and a count of 0 or
  // less adds no row.
  for (int i = 0; i < r.user.last && i < static_cast<int>(USERSIZE_BUILTIN); ++i) {
    SendDlgItemMessageW(hDlg, IDC_ZOOM_PAPER_LIST, LB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(r.userSize[static_cast<size_t>(i)].name.data()));
  }
  SendDlgItemMessageW(hDlg, IDC_ZOOM_PAPER_LIST, LB_SETCURSEL, static_cast<WPARAM>(PaperDM2Sel(r.ZoomPaperSize)), 0);
}

// A placement other than 1 shows as the first button, so one of the two is always marked.
void ShowWatermarkGroup(HWND hDlg, const OEMDEV& r) {
  CheckDlgButton(hDlg, IDC_WM_PRINTING, r.wm.printing ? 1 : 0);
  CheckRadioButton(hDlg, IDC_WM_PLACEMENT_0, IDC_WM_PLACEMENT_1,
                   r.wm.placement == 1 ? IDC_WM_PLACEMENT_1 : IDC_WM_PLACEMENT_0);
  EnableOtherDlgItems(hDlg, IDC_WM_PRINTING, r.wm.printing);
}

BOOL InitPage(HWND hDlg, LPARAM lParam) {
  const POEMUIPSPARAM kept = KeepPageParam(hDlg, lParam);
  const bool missingPublic = kept == nullptr || kept->pPublicDM == nullptr;
  if (missingPublic || kept->pOEMDM == nullptr) {
    DBGMSG(DBG_VERBOSE, missingPublic ? UITEXT("lpdm = NULL A") : UITEXT("lpmy = NULL A"));
    // The page then has nothing to act on, whatever the block holds later.
    SetWindowLongPtrW(hDlg, DWLP_USER, 0);
    return FALSE;
  }
  // The help calls pass g_HelpPath on, so it is rebuilt before the user can ask this page for
  // help.
  GetHelpFilePath();
  SetOtherDlgDispaly(hDlg);
  ChangePrivatePart(kept->pOEMDM, [&](OEMDEV& r) {
    CheckDlgButton(hDlg, IDC_ZOOM_OPTIONS, r.ZoomOptions ? 1 : 0);
    // Three digits are enough for the upper limit of 150.
    SendDlgItemMessageW(hDlg, IDC_ZOOM_RATIO, EM_LIMITTEXT, 3, 0);
    // With zoom off the ratio has to be 100, so a leftover 75 is replaced before the edit shows
    // it.
    if (r.ZoomOptions == 0 && r.ZoomRatio != 100) r.ZoomRatio = 100;
  });
  // Showing the ratio raises the edit's change, which stores it again.
  SetDlgItemInt(hDlg, IDC_ZOOM_RATIO, static_cast<WORD>(ReadPrivatePart(kept->pOEMDM).ZoomRatio), FALSE);
  // Read only after the edit was filled: the change command raised there may have altered the
  // stored ratio, for example from 20 to 50.
  const OEMDEV r = ReadPrivatePart(kept->pOEMDM);
  CheckRadioButton(hDlg, IDC_HIGH_PRECISION_ON, IDC_HIGH_PRECISION_OFF,
                   r.HighPrecision == 1 ? IDC_HIGH_PRECISION_ON : IDC_HIGH_PRECISION_OFF);
  EnableOtherDlgItems(hDlg, IDC_ZOOM_OPTIONS, r.ZoomOptions);
  ShowWatermarkGroup(hDlg, r);
  SetZoomPaperList(hDlg, r);
  CheckRadioButton(hDlg, IDC_LOCATION_UPPER_LEFT, IDC_LOCATION_CENTRE,
                   r.ZoomLocation == 1 ? IDC_LOCATION_CENTRE : IDC_LOCATION_UPPER_LEFT);
  return TRUE;
}

// Resets more than this page shows: resolution, rotation, poster, duplex and letterhead go back as
// well. It works on the record that ChangePrivatePart hands over; the controls follow in
// ShowDefaults.
void SetDefaults(HWND hDlg, OEMDEV& r) {
  r.ZoomOptions = 0;
  r.ZoomPaperSize = DMPAPER_A4;
  r.ZoomTo = 0;
  r.ZoomRatio = 100;
  r.ZoomLocation = 0;
  r.Resolution = 600;
  r.Rotate180 = 0;
  r.Poster = 0;
  r.DSided = 0;
  r.ds_edge = 0;
  r.ManualDouble = 0;
  r.SideMode = 0;
  r.lh.printing = 0;
  r.lh.placement = 1;
  r.wm.printing = 0;
  r.wm.placement = 0;
  // The range runs from the last button to the first, so it names no
  // button: high precision keeps its setting.
  CheckRadioButton(hDlg, IDC_HIGH_PRECISION_OFF, IDC_HIGH_PRECISION_ON, IDC_HIGH_PRECISION_OFF);
}

// Runs after the defaults are stored, because putting 100 into the edit raises a command that
// writes the record too. That nested command also sets g_OtherChanged, which is how the sheet
// hears of a reset although the Default case sets no flag itself.
void ShowDefaults(HWND hDlg) {
  CheckDlgButton(hDlg, IDC_ZOOM_OPTIONS, 0);
  SetDlgItemInt(hDlg, IDC_ZOOM_RATIO, 100, FALSE);
  EnableOtherDlgItems(hDlg, IDC_ZOOM_OPTIONS, FALSE);
  CheckDlgButton(hDlg, IDC_WM_PRINTING, 0);
  CheckRadioButton(hDlg, IDC_WM_PLACEMENT_0, IDC_WM_PLACEMENT_1, IDC_WM_PLACEMENT_0);
  EnableOtherDlgItems(hDlg, IDC_WM_PRINTING, FALSE);
}

// A newly chosen paper replaces the ratio with the one GetZoomRatio gives for the document's paper
// and the new one. Picking the paper already stored returns early, so a ratio typed by hand
// survives.
void ChooseZoomPaper(HWND hDlg, POEMUIPSPARAM param) {
  const auto row = static_cast<int>(SendDlgItemMessageW(hDlg, IDC_ZOOM_PAPER_LIST, LB_GETCURSEL, 0, 0));
  OEMDEV r = ReadPrivatePart(param->pOEMDM);
  if (row == PaperDM2Sel(r.ZoomPaperSize)) return;
  ChangePrivatePart(param->pOEMDM, [&](OEMDEV& rec) {
    rec.ZoomPaperSize = PaperSel2DM(row);
    // Stored as computed here; the edit's change command below brings it into range, so a 200
    // would end up as 150 in the record.
    rec.ZoomRatio = static_cast<SHORT>(GetZoomRatio(param->pPublicDM->dmPaperSize, rec.ZoomPaperSize));
    r = rec;
  });
  SetDlgItemInt(hDlg, IDC_ZOOM_RATIO, static_cast<WORD>(r.ZoomRatio), FALSE);
  g_OtherChanged = true;
  const int index = PaperDM2Index(r.ZoomPaperSize);
  // A paper whose index lies beyond the name table leaves the label without a name.
  const std::u16string name(index < PAPER_NAME_COUNT ? WideView(g_PaperShortNames[static_cast<size_t>(index)].data())
                                                     : std::u16string_view());
  SetDlgItemTextW(hDlg, IDC_OUTPUT_PAPER_TEXT, (u"Output Paper Size: " + name).c_str());
}

void EditWatermark(HWND hDlg, POEMUIPSPARAM param) {
  const INT_PTR result = DialogBoxParamW(PageResources(), MAKEINTRESOURCEW(static_cast<UINT>(IDD_WATERMARK)), hDlg,
                                         &GuardedHook<&WaterMarkDlgProc, FALSE>::Call, reinterpret_cast<LPARAM>(hDlg));
  // Only a result of 1 counts as a change, but the check box and its group are refreshed from the
  // record for any result, a failed dialog's included.
  if (result == 1) g_OtherChanged = true;
  const OEMDEV r = ReadPrivatePart(param->pOEMDM);
  CheckDlgButton(hDlg, IDC_WM_PRINTING, r.wm.printing ? 1 : 0);
  EnableOtherDlgItems(hDlg, IDC_WM_PRINTING, r.wm.printing);
}

// The caller has passed param through PageParam, so both DEVMODE pointers are set here.
void OnCommand(HWND hDlg, POEMUIPSPARAM param, int id, int code) {
  PVOID dm = param->pOEMDM;
  switch (id) {
    case IDC_HIGH_PRECISION_ON:
    case IDC_HIGH_PRECISION_OFF:
      ChangePrivatePart(dm, [&](OEMDEV& r) { r.HighPrecision = id == IDC_HIGH_PRECISION_ON ? 1 : 0; });
      CheckRadioButton(hDlg, IDC_HIGH_PRECISION_ON, IDC_HIGH_PRECISION_OFF, id);
      break;
    case IDC_ZOOM_OPTIONS:
      // Another notification from the same check box must not flip the switch.
      if (code != BN_CLICKED) break;
      // The flip relies on the field holding 0 or 1. The check mark is then set from the record,
      // so the two agree whatever the button drew by itself.
      ChangePrivatePart(dm, [&](OEMDEV& r) { r.ZoomOptions = static_cast<SHORT>(1 - r.ZoomOptions); });
      CheckDlgButton(hDlg, IDC_ZOOM_OPTIONS, ReadPrivatePart(dm).ZoomOptions ? 1 : 0);
      EnableOtherDlgItems(hDlg, IDC_ZOOM_OPTIONS, ReadPrivatePart(dm).ZoomOptions);
      g_OtherChanged = true;
      InvalidateRect(hDlg, nullptr, TRUE);
      break;
    case IDC_ZOOM_RATIO: {
      BOOL number = FALSE;
      const UINT value = GetDlgItemInt(hDlg, IDC_ZOOM_RATIO, &number, FALSE);
      // An empty edit, as when the user clears it to type a new number, leaves the stored ratio
      // alone.
      if (!number) break;
      // The cap at 1000 comes before the cast, so that a huge unsigned number cannot turn negative
      // and clamp to 50: 4000000000 becomes 1000, then 150. Half-typed numbers are stored too:
      // typing 120 stores 50 for "1", 50 for "12", then 120. The edit's own text is not rewritten.
      ChangePrivatePart(dm, [&](OEMDEV& r) { r.ZoomRatio = ClampRatio(static_cast<LONG>(std::min<UINT>(value, 1000))); });
      g_OtherChanged = true;
      break;
    }
    case IDC_ZOOM_PAPER_LIST:
      if (code == LBN_SELCHANGE) ChooseZoomPaper(hDlg, param);
      break;
    case IDC_LOCATION_UPPER_LEFT:
    case IDC_LOCATION_CENTRE: {
      const SHORT location = id == IDC_LOCATION_CENTRE ? 1 : 0;
      // Compared before the write; afterwards the two would be equal.
      const bool differs = ReadPrivatePart(dm).ZoomLocation != location;
      ChangePrivatePart(dm, [&](OEMDEV& r) { r.ZoomLocation = location; });
      if (differs) CheckRadioButton(hDlg, IDC_LOCATION_UPPER_LEFT, IDC_LOCATION_CENTRE, id);
      break;
    }
    case IDC_WM_PRINTING:
      if (code != BN_CLICKED) break;
      ChangePrivatePart(dm, [&](OEMDEV& r) {
        r.wm.printing = static_cast<BYTE>(1 - r.wm.printing);
        // A watermark and a letterhead never print together.
        if (r.lh.printing) r.lh.printing = 0;
      });
      CheckDlgButton(hDlg, IDC_WM_PRINTING, ReadPrivatePart(dm).wm.printing ? 1 : 0);
      EnableOtherDlgItems(hDlg, IDC_WM_PRINTING, ReadPrivatePart(dm).wm.printing);
      g_OtherChanged = true;
      break;
    case IDC_WM_EDIT:
      EditWatermark(hDlg, param);
      break;
    case IDC_WM_PLACEMENT_0:
    case IDC_WM_PLACEMENT_1: {
      const BYTE before = ReadPrivatePart(dm).wm.placement;
      ChangePrivatePart(dm, [&](OEMDEV& r) {
        r.wm.placement = id == IDC_WM_PLACEMENT_1 ? 1 : 0;
        // The second placement also sets the watermark type to 0; going back to the first does not
        // restore the earlier type.
        if (id == IDC_WM_PLACEMENT_1) r.wm.type = 0;
      });
      if (before != ReadPrivatePart(dm).wm.placement) ShowWatermarkGroup(hDlg, ReadPrivatePart(dm));
      break;
    }
    case IDC_OTHER_DEFAULT:
      ChangePrivatePart(dm, [&](OEMDEV& r) { SetDefaults(hDlg, r); });
      ShowDefaults(hDlg);
      break;
    default:
      break;
  }
  // Tested after the switch, so a flag set by an edit command nested in this one counts as well.
  if (g_OtherChanged) {
    InvalidateRect(hDlg, nullptr, TRUE);
    NotifySheetChanged(hDlg);
  }
}

// Up raises the ratio by 10 and down lowers it, with line and page steps alike. From 145 an up
// step gives 155, cut to 150; the next one changes nothing and the sheet is not told.
BOOL OnScroll(HWND hDlg, POEMUIPSPARAM param, int code) {
  if (code == SB_ENDSCROLL) return TRUE;
  const SHORT ratio = ReadPrivatePart(param->pOEMDM).ZoomRatio;
  LONG next = ratio;
  if (code == SB_LINEUP || code == SB_PAGEUP) next += kZoomStep;
  if (code == SB_LINEDOWN || code == SB_PAGEDOWN) next -= kZoomStep;
  next = ClampRatio(next);
  if (next != ratio) {
    ChangePrivatePart(param->pOEMDM, [&](OEMDEV& r) { r.ZoomRatio = static_cast<SHORT>(next); });
    SetDlgItemInt(hDlg, IDC_ZOOM_RATIO, static_cast<UINT>(next), FALSE);
    NotifySheetChanged(hDlg);
  }
  return FALSE;
}

}  // namespace

INT_PTR OtherOptionsDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return InitPage(hDlg, lParam);
    case WM_COMMAND:
      // Controls can send commands before WM_INITDIALOG has kept the block, or after a failed
      // start; PageParam then answers null.
      if (POEMUIPSPARAM param = PageParam(hDlg)) OnCommand(hDlg, param, LOWORD(wParam), HIWORD(wParam));
      return FALSE;
    case WM_VSCROLL:
      if (POEMUIPSPARAM param = PageParam(hDlg)) return OnScroll(hDlg, param, static_cast<int>(wParam));
      return FALSE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      return header ? PageNotifyProc(hDlg, static_cast<int>(header->code), PAGE_OTHER_SETTINGS) : FALSE;
    }
    case WM_HELP:
    case WM_CONTEXTMENU:
      return ShowContextHelp(message, wParam, lParam);
    default:
      return FALSE;
  }
}

// Gives text to the high precision, zoom switch, ratio and default controls only; the zoom paper,
// location and watermark controls get no label here.
void SetOtherDlgDispaly(HWND hDlg) {
  SetLabels(hDlg, {{1156, u"HIGHPRECISION", u"高精度模式"},
                   {IDC_HIGH_PRECISION_OFF, u"CLOSE", u"关"},
                   {IDC_HIGH_PRECISION_ON, u"OPEN", u"开"},
                   {IDC_ZOOM_OPTIONS, u"ZOOMOPTIONS", u"缩放选项"},
                   {1136, u"ZOOMRATIO", u"缩放比"},
                   {IDC_OTHER_DEFAULT, u"DEFAULT", u"默认"}});
}

// The id names the switch whose dependent controls change. The switch itself is not in its list,
// so it stays usable for turning the group on again; an id other than these two does nothing.
void EnableOtherDlgItems(HWND hDlg, int id, BOOL enable) {
  if (id == IDC_ZOOM_OPTIONS) {
    EnableItems(hDlg, {1136, IDC_ZOOM_RATIO, IDC_ZOOM_SCROLL, 1139, 1134, IDC_ZOOM_PAPER_LIST, 1140,
                       IDC_LOCATION_UPPER_LEFT, IDC_LOCATION_CENTRE},
                enable);
  }
  if (id == IDC_WM_PRINTING) EnableItems(hDlg, {IDC_WM_EDIT, 1159, IDC_WM_PLACEMENT_0, IDC_WM_PLACEMENT_1}, enable);
}

// Returns nothing: the path is left in the process-wide g_HelpPath.
void GetHelpFilePath() {
  BuildHelpPath();
  DBGMSG(DBG_VERBOSE, UITEXT("Help file: %s\r\n"), g_HelpPath);
}
