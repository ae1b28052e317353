/*
 * Runs a property sheet page on which the user adds, replaces and deletes named paper sizes, kept
 * as forms of the print spooler. UserFormsDlgProc hands messages to handlers that share one static
 * record: r.user is the entry being edited, held in both units, and r.userSize the stored entries.
 * List position 0 is the built-in entry and position n is slot n - 1. Typed text is parsed into
 * r.user, clamped, copied to a slot and sent to the spooler; if that fails, the list is read
 * again.
 */
#include "drv2kui/pages/user_forms_page.h"

#include <algorithm>
#include <limits>
#include <string>

#include "common/debug_output.h"
#include "common/dlg_message.h"
#include "common/item_names.h"
#include "common/string_resource.h"
#include "common/text_units.h"
#include "common/user_forms.h"
#include "drv2kui/devmode/ui_devmode.h"
#include "drv2kui/pages/page_common.h"
#include "drv2kui/pages/property_sheets.h"
#include "platform/spooler/winspool.h"
#include "platform/win/format.h"
#include "platform/win/strings.h"

namespace {

constexpr int kScannedChars = 5;
constexpr int kSizeTextUnits = 40;
constexpr size_t kNameChars = 30;
// The names a user size may not take: the first slots of the short paper
// names.
constexpr size_t kReservedNames = 27;
constexpr LONG kFormUnitsPerTenthMm = 100;

// Values count 0.1 mm or 0.01 inch, so 2160 is 216.0 mm and 850 is 8.50 inch.
struct Range {
  SHORT low;
  SHORT high;
  SHORT lowOther;  // the other unit's value at each end
  SHORT highOther;
};
// The millimetre and inch tables mirror each other. A limit changed in one must also change in its
// partner and in the labels of the views.
constexpr Range kMmWidth = {800, 2160, 315, 850};
constexpr Range kMmLength = {1480, 3560, 583, 1400};
constexpr Range kInchWidth = {315, 850, 800, 2160};
constexpr Range kInchLength = {583, 1400, 1480, 3560};

struct UnitView {
  const Range& width;
  const Range& length;
  const char16_t* widthLabel;
  const char16_t* lengthLabel;
  int radio;
};
constexpr UnitView kMmView = {kMmWidth, kMmLength, u"[  80 ... 216 ]", u"[ 148 ... 356 ]", IDC_UNIT_MM};
constexpr UnitView kInchView = {kInchWidth, kInchLength, u"[  3.15 ...  8.5 ]", u"[  5.83 ... 14.0 ]",
                                IDC_UNIT_INCH};
const UnitView& ViewOf(SHORT unit) { return unit == UNIT_INCH ? kInchView : kMmView; }

SHORT Clamp(LONG value, const Range& range) { return static_cast<SHORT>(std::clamp<LONG>(value, range.low, range.high)); }

LONG MmToInch(LONG tenthsMm) { return (tenthsMm * 1000 / 254 + 5) / 10; }
// 2540 / 100 turns hundredths of an inch into hundredths of a millimetre, and the last division
// gives tenths: 827 gives 21005, then 21000 / 10 = 2100.
LONG InchToMm(LONG hundredthsInch) { return (hundredthsInch * 2540 / 100 - 5) / 10; }

// Clamps a value of one unit and gives the other unit's, with the range's
// ends mapped exactly.
SHORT Other(SHORT clamped, const Range& range, LONG (*convert)(LONG)) {
  // The value must already lie in the range. The ends are looked up because the arithmetic misses
  // some of them: a width of 315 would convert to 799, below the lowest 800, and a length of 3560
  // to 1402, above 1400.
  if (clamped == range.low) return range.lowOther;
  if (clamped == range.high) return range.highOther;
  return static_cast<SHORT>(convert(clamped));
}

// "%03d.%01d" in millimetres or "%02d.%02d" in inches, a leading "0" shown
// as a blank.
std::u16string SizeText(SHORT unit, SHORT value) {
  WCHAR text[kSizeTextUnits] = {};
  if (unit == UNIT_INCH) {
    wsprintfW(text, u"%02d.%02d", value / 100, value % 100);
  } else {
    wsprintfW(text, u"%03d.%01d", value / 10, value % 10);
  }
  std::u16string shown(WideView(text));
  // The blank keeps the digits in their places, and ParseSizeText counts it as a zero, so 850
  // shown with a leading blank reads back as 850.
  if (!shown.empty() && shown[0] == u'0') shown[0] = u' ';
  return shown;
}

std::u16string ItemText(HWND hDlg, int id, int units) {
  std::u16string text(static_cast<size_t>(units), u'\0');
  GetDlgItemTextW(hDlg, id, text.data(), units);
  return std::u16string(WideView(text.data()));
}

SHORT ReadSize(HWND hDlg, int id, SHORT unit) { return ParseSizeText(unit, ItemText(hDlg, id, kSizeTextUnits)); }

BOOL ReportForm(BOOL ok, LPCWSTR okLine, LPCWSTR failedLine, const USERSIZE& entry) {
  DBGMSG(DBG_VERBOSE, ok ? okLine : failedLine, entry.name.data());
  return ok;
}

HANDLE PagePrinter(HWND hDlg) {
  auto* param = reinterpret_cast<POEMUIPSPARAM>(GetWindowLongPtrW(hDlg, DWLP_USER));
  return param ? param->hPrinter : nullptr;
}

void SetAddDelete(HWND hDlg, BOOL add, BOOL del) {
  EnableWindow(GetDlgItem(hDlg, IDC_FORM_ADD), add);
  EnableWindow(GetDlgItem(hDlg, IDC_FORM_DELETE), del);
}

// The list as the print server holds it, from the built-in entry; the
// page's way back when the server refused a change.
void ReloadForms(HWND hDlg, HANDLE printer, OEMDEV& r) {
  r.user.last = static_cast<SHORT>(Get_CustomForms(printer, r));
  r.user.index = 0;
  Display_UserFormList(hDlg, r);
  Display_UserDefined(hDlg, r, TRUE);
  SetAddDelete(hDlg, FALSE, FALSE);
}

BOOL InitPage(HWND hDlg, LPARAM lParam) {
  const POEMUIPSPARAM param = KeepPageParam(hDlg, lParam);
  if (param == nullptr || param->hPrinter == nullptr) {
    DBGMSG(DBG_VERBOSE, UITEXT("hPrinter = NULL A"));
    return FALSE;
  }
  for (int id : {1171, IDC_FORM_ADD, IDC_FORM_DELETE, 1173, 1175, 1179, 1183, IDC_UNIT_MM, IDC_UNIT_INCH}) {
    SetDlgTextFromRes(hDlg, id);
  }
  OEMDEV& r = UserFormsRecord();
  // The record outlives the page, so count and index are set afresh at each opening. The built-in
  // entry needs its name before the list is filled from it.
  r.user.last = static_cast<SHORT>(Get_CustomForms(param->hPrinter, r));
  CheckUserDefinedName(r);
  r.user.index = 0;
  Display_UserFormList(hDlg, r);
  Display_UserDefined(hDlg, r, TRUE);
  SetAddDelete(hDlg, FALSE, FALSE);
  return TRUE;
}

void SwitchUnit(HWND hDlg, OEMDEV& r, SHORT to) {
  if (r.user.unit == to) return;
  // The boxes are about to be written from the record, so a typed name that is not yet added would
  // be lost if it were not saved first.
  SetFieldText(r.user.name, CutUtf16(ItemText(hDlg, IDC_FORM_NAME, USER_NAME_UNITS), kNameChars));
  const SHORT from = r.user.unit;
  const auto convert = from == UNIT_INCH ? Convert_Inch_to_MM : Convert_MM_to_Inch;
  // Typing has already stored the size in the fields, so both are converted
  // whether or not the text differs from them.
  r.user.width = ReadSize(hDlg, IDC_FORM_WIDTH, from);
  r.user.length = ReadSize(hDlg, IDC_FORM_LENGTH, from);
  convert(r, CONVERT_BOTH);
  // The unit changes only after reading and converting, which both work in the old unit.
  // Display_UserDefined then picks the other pair of values: 8.50 inch, converted to a wid_mm of
  // 2160, appears as 216.0.
  r.user.unit = to;
  Display_UserDefined(hDlg, r, FALSE);
}

// Answers false when the user keeps the stored size of that name: the sheet
// is then not told of a change.
bool AddSize(HWND hDlg, HANDLE printer, OEMDEV& r) {
  SetFieldText(r.user.name, CutUtf16(ItemText(hDlg, IDC_FORM_NAME, USER_NAME_UNITS), kNameChars));
  const UnitView& view = ViewOf(r.user.unit);
  // A size outside the range is not refused but moved to the nearest end: 300 typed as a width in
  // millimetres is read as 3000 and stored as 2160.
  r.user.width = Clamp(ReadSize(hDlg, IDC_FORM_WIDTH, r.user.unit), view.width);
  r.user.length = Clamp(ReadSize(hDlg, IDC_FORM_LENGTH, r.user.unit), view.length);
  const std::u16string_view name = WideView(r.user.name.data());

  int replace = -1;
  for (int i = 0; i < r.user.last; ++i) {
    if (WideView(r.userSize[static_cast<size_t>(i)].name.data()) == name) {
      replace = i;
      break;
    }
  }
  if (replace >= 0) {
    if (ShowDlgMessage(555) != IDYES) return false;
    r.user.index = static_cast<SHORT>(replace + 1);
  } else {
    // Only a new name has to pass these two tests, so a stored size can still be replaced when all
    // five slots are taken.
    for (size_t i = 0; i < kReservedNames; ++i) {
      if (WideView(g_PaperShortNames[i].data()) == name) {
        ShowDlgMessage(590);
        return true;
      }
    }
    if (r.user.last >= USER_FORMS_MAX) {
      ShowDlgMessage(560);
      return true;
    }
  }
  bool stored = true;
  if (replace >= 0) {
    // The old form has to go first, because the spooler takes no second form of the same name. A
    // failure is only remembered here, and the add below is still tried.
    stored = DeleteUserForm(printer, r, replace) != FALSE;
  } else {
    r.user.index = static_cast<SHORT>(r.user.last + 1);
    ++r.user.last;
  }
  const int slot = r.user.index - 1;
  USERSIZE& entry = r.userSize[static_cast<size_t>(slot)];
  entry = {r.user.index, r.user.unit, r.user.width, r.user.length, r.user.name};
  Display_UserFormList(hDlg, r);
  SetAddDelete(hDlg, FALSE, TRUE);
  // AddUserForm stands on the left so that it runs even when the delete failed; the other way
  // round, && would skip it. Either failure leads to the reload.
  stored = AddUserForm(printer, r, slot) != FALSE && stored;
  if (!stored) {
    // The list shows what the server holds, and the person learns why the
    // size is not among it.
    ReloadForms(hDlg, printer, r);
    ShowDlgMessage(570);
  }
  return true;
}

void DeleteSize(HWND hDlg, HANDLE printer, OEMDEV& r) {
  const auto selected = static_cast<int>(SendDlgItemMessageW(hDlg, IDC_FORM_LIST, LB_GETCURSEL, 0, 0));
  // Position 0 is the built-in entry and LB_ERR is -1, so both are turned away before the question
  // is asked.
  if (selected <= 0 || selected > r.user.last || ShowDlgMessage(565) != IDYES) return;
  const int oldLast = r.user.last;
  r.user.last = static_cast<SHORT>(oldLast - 1);
  r.user.index = 0;
  // The name comes from the slot, so the form must be deleted before the loop overwrites it. With
  // three sizes and position 1 chosen, slot 0 is deleted, slots 1 and 2 move to 0 and 1, and last
  // becomes 2.
  const bool deleted = DeleteUserForm(printer, r, selected - 1) != FALSE;
  // Only user sizes move up; the built-in entry after them stays where it is.
  for (int i = selected - 1; i + 1 < oldLast; ++i) {
    USERSIZE& to = r.userSize[static_cast<size_t>(i)];
    to = r.userSize[static_cast<size_t>(i + 1)];
    to.index = static_cast<SHORT>(i);
  }
  if (!deleted) {
    ReloadForms(hDlg, printer, r);
    return;
  }
  Display_UserFormList(hDlg, r);
  Display_UserDefined(hDlg, r, TRUE);
  SetAddDelete(hDlg, FALSE, FALSE);
}

// The hidden scroll bars beside the width and the length.
void ScrollSize(HWND hDlg, HWND bar, int code) {
  OEMDEV& r = UserFormsRecord();
  const bool width = bar == GetDlgItem(hDlg, IDC_FORM_WIDTH_SCROLL);
  if (!width && bar != GetDlgItem(hDlg, IDC_FORM_LENGTH_SCROLL)) return;
  SHORT& field = width ? r.user.width : r.user.length;
  // LONG leaves room for a step past the ends of SHORT. The size does not wrap: 2160 plus 1 is
  // brought back to 2160 by the conversion below, which also updates the value in the other unit.
  LONG value = field;
  if (code == SB_LINEUP) value += 1;
  if (code == SB_LINEDOWN) value -= 1;
  if (code == SB_PAGEUP) value += 10;
  if (code == SB_PAGEDOWN) value -= 10;
  if (code == SB_ENDSCROLL) return;
  field = static_cast<SHORT>(std::clamp<LONG>(value, std::numeric_limits<SHORT>::min(), std::numeric_limits<SHORT>::max()));
  const DWORD which = width ? CONVERT_WID : CONVERT_LEN;
  if (r.user.unit == UNIT_INCH) {
    Convert_Inch_to_MM(r, which);
  } else {
    Convert_MM_to_Inch(r, which);
  }
  SetDlgItemTextW(hDlg, width ? IDC_FORM_WIDTH : IDC_FORM_LENGTH, SizeText(r.user.unit, field).c_str());
}

BOOL OnCommand(HWND hDlg, int id, int code) {
  const HANDLE printer = PagePrinter(hDlg);
  if (printer == nullptr) return FALSE;
  OEMDEV& r = UserFormsRecord();
  switch (id) {
    case IDC_FORM_LIST: {
      if (code != LBN_SELCHANGE) break;
      const auto selected = static_cast<SHORT>(SendDlgItemMessageW(hDlg, IDC_FORM_LIST, LB_GETCURSEL, 0, 0));
      // Choosing the same entry again must not reload it, as this would overwrite what has been
      // typed.
      if (selected == r.user.index || selected < 0) break;
      r.user.index = selected;
      Display_UserDefined(hDlg, r, TRUE);
      SetAddDelete(hDlg, selected > 0, selected > 0);
      break;
    }
    case IDC_FORM_NAME:
      if (code == EN_SETFOCUS) EnableWindow(GetDlgItem(hDlg, IDC_FORM_ADD), TRUE);
      break;
    case IDC_FORM_WIDTH:
      // The value may lie outside the range while the person types; SwitchUnit, ScrollSize and
      // AddSize clamp it later.
      r.user.width = ReadSize(hDlg, IDC_FORM_WIDTH, r.user.unit);
      break;
    case IDC_FORM_LENGTH:
      r.user.length = ReadSize(hDlg, IDC_FORM_LENGTH, r.user.unit);
      break;
    case IDC_UNIT_MM:
      SwitchUnit(hDlg, r, UNIT_MM);
      break;
    case IDC_UNIT_INCH:
      SwitchUnit(hDlg, r, UNIT_INCH);
      break;
    case IDC_FORM_ADD:
      if (!AddSize(hDlg, printer, r)) return TRUE;
      break;
    case IDC_FORM_DELETE:
      DeleteSize(hDlg, printer, r);
      break;
    default:
      return FALSE;
  }
  NotifySheetChanged(hDlg);
  return TRUE;
}

}  // namespace

OEMDEV& UserFormsRecord() {
  static OEMDEV record;
  return record;
}

SHORT ParseSizeText(SHORT unit, std::u16string_view text) {
  LONG d[kScannedChars] = {};
  int point = -1;
  const int length = static_cast<int>(std::min<size_t>(text.size(), kScannedChars));
  for (int i = 0; i < length; ++i) {
    const char16_t c = text[static_cast<size_t>(i)];
    if (c >= u'0' && c <= u'9') d[i] = c - u'0';
    if (c == u'.') point = i;
  }
  // Without a point the whole text is the integer part. Each case weighs the digits by their
  // distance from the point: in millimetres 210.5 has p = 3 and gives 2000 + 100 + 0 + 5 = 2105;
  // in inches 8.5 has p = 1 and gives 800 + 50 = 850. An empty text gives 0.
  const int p = point >= 0 ? point : length;
  LONG value = 0;
  if (unit == UNIT_INCH) {
    switch (p) {
      case 0: value = d[1] * 10 + d[2]; break;
      case 1: value = d[0] * 100 + d[2] * 10 + d[3]; break;
      case 2: value = d[0] * 1000 + d[1] * 100 + d[3] * 10 + d[4]; break;
      case 3: value = d[0] * 10000 + d[1] * 1000 + d[2] * 100 + d[4] * 10; break;
      default: value = d[0] * 100000 + d[1] * 10000 + d[2] * 1000 + d[3] * 100; break;
    }
  } else {
    switch (p) {
      case 0: value = d[1]; break;
      case 1: value = d[0] * 10 + d[2]; break;
      case 2: value = d[0] * 100 + d[1] * 10 + d[3]; break;
      case 3: value = d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[4]; break;
      default: value = d[0] * 10000 + d[1] * 1000 + d[2] * 100 + d[3] * 10; break;
    }
  }
  // 400 inch sums to 40000, which as a SHORT would turn into -25536 and be clamped to the smallest
  // size instead of the largest.
  return static_cast<SHORT>(std::min<LONG>(value, std::numeric_limits<SHORT>::max()));
}

// Takes width and length as millimetres, whatever unit says, and leaves unit alone. Each chosen
// value is clamped and kept in both units: 2100 gives a wid_mm of 2100 and a wid_in of 827.
void Convert_MM_to_Inch(OEMDEV& r, DWORD flags) {
  if (flags & CONVERT_WID) {
    r.user.width = r.user.wid_mm = Clamp(r.user.width, kMmWidth);
    r.user.wid_in = Other(r.user.wid_mm, kMmWidth, MmToInch);
  }
  if (flags & CONVERT_LEN) {
    r.user.length = r.user.len_mm = Clamp(r.user.length, kMmLength);
    r.user.len_in = Other(r.user.len_mm, kMmLength, MmToInch);
  }
}

void Convert_Inch_to_MM(OEMDEV& r, DWORD flags) {
  if (flags & CONVERT_WID) {
    r.user.width = r.user.wid_in = Clamp(r.user.width, kInchWidth);
    r.user.wid_mm = Other(r.user.wid_in, kInchWidth, InchToMm);
  }
  if (flags & CONVERT_LEN) {
    r.user.length = r.user.len_in = Clamp(r.user.length, kInchLength);
    r.user.len_mm = Other(r.user.len_in, kInchLength, InchToMm);
  }
}

void Display_UserFormList(HWND hDlg, const OEMDEV& r) {
  SendDlgItemMessageW(hDlg, IDC_FORM_LIST, LB_RESETCONTENT, 0, 0);
  // LB_INSERTSTRING keeps the given position even in a sorted list box; the match between list
  // position and slot depends on it.
  SendDlgItemMessageW(hDlg, IDC_FORM_LIST, LB_INSERTSTRING, 0,
                      reinterpret_cast<LPARAM>(r.userSize[USERSIZE_BUILTIN].name.data()));
  for (int i = 0; i < r.user.last; ++i) {
    SendDlgItemMessageW(hDlg, IDC_FORM_LIST, LB_INSERTSTRING, static_cast<WPARAM>(i + 1),
                        reinterpret_cast<LPARAM>(r.userSize[static_cast<size_t>(i)].name.data()));
  }
  SendDlgItemMessageW(hDlg, IDC_FORM_LIST, LB_SETCURSEL, static_cast<WPARAM>(r.user.index), 0);
}

// With load the stored entry replaces what is being edited; without it the record's own values are
// shown, as SwitchUnit needs. A stored size outside the range is clamped in r.user only, not in
// its slot.
void Display_UserDefined(HWND hDlg, OEMDEV& r, BOOL load) {
  if (load) {
    const USERSIZE& entry = r.user.index == 0 ? r.userSize[USERSIZE_BUILTIN]
                                              : r.userSize[static_cast<size_t>(r.user.index - 1)];
    r.user.name = entry.name;
    r.user.unit = entry.unit;
    r.user.width = entry.width;
    r.user.length = entry.length;
    if (r.user.unit == UNIT_INCH) {
      Convert_Inch_to_MM(r, CONVERT_BOTH);
    } else {
      Convert_MM_to_Inch(r, CONVERT_BOTH);
    }
  }
  SetDlgItemTextW(hDlg, IDC_FORM_NAME, r.user.name.data());
  const bool inch = r.user.unit == UNIT_INCH;
  r.user.width = inch ? r.user.wid_in : r.user.wid_mm;
  r.user.length = inch ? r.user.len_in : r.user.len_mm;
  const SHORT width = r.user.width;
  const SHORT length = r.user.length;
  const UnitView& view = ViewOf(r.user.unit);
  // Setting a box sends WM_COMMAND at once, and OnCommand parses the text back into r.user in the
  // current unit, so the unit has to be final before this point.
  SetDlgItemTextW(hDlg, IDC_FORM_WIDTH, SizeText(r.user.unit, width).c_str());
  SetDlgItemTextW(hDlg, IDC_FORM_LENGTH, SizeText(r.user.unit, length).c_str());
  SetDlgItemTextW(hDlg, IDC_FORM_WIDTH_RANGE, view.widthLabel);
  SetDlgItemTextW(hDlg, IDC_FORM_LENGTH_RANGE, view.lengthLabel);
  CheckRadioButton(hDlg, IDC_UNIT_MM, IDC_UNIT_INCH, view.radio);
}

void CheckUserDefinedName(OEMDEV& r) {
  USERSIZE& builtin = r.userSize[USERSIZE_BUILTIN];
  if (builtin.name[0] != 0) return;
  WCHAR text[USERDEFINED_TEXT_UNITS] = {};
  GetString_UserDefinedSize(text);
  SetFieldText(builtin.name, CutUtf16(WideView(text), USER_NAME_UNITS - 1));
}

BOOL AddUserForm(HANDLE hPrinter, OEMDEV& r, int slot) {
  USERSIZE& entry = r.userSize[static_cast<size_t>(slot)];
  // The slot itself is changed: a size entered in inches is kept in millimetres from here on,
  // while r.user stays in the chosen unit.
  if (entry.unit == UNIT_INCH) {
    entry.width = static_cast<SHORT>(InchToMm(entry.width));
    entry.length = static_cast<SHORT>(InchToMm(entry.length));
    entry.unit = UNIT_MM;
  }
  // Forms are measured in thousandths of a millimetre: 2160 becomes 216000, which needs a LONG.
  // The printable area is given as the whole sheet.
  const LONG width = entry.width * kFormUnitsPerTenthMm;
  const LONG length = entry.length * kFormUnitsPerTenthMm;
  FORM_INFO_1W form{FORM_USER, entry.name.data(), {width, length}, {0, 0, width, length}};
  return ReportForm(AddFormW(hPrinter, 1, reinterpret_cast<LPBYTE>(&form)), UITEXT("O.K. AddForm - %s"),
                    UITEXT("N.G. AddForm - %s"), entry);
}

BOOL DeleteUserForm(HANDLE hPrinter, OEMDEV& r, int slot) {
  USERSIZE& entry = r.userSize[static_cast<size_t>(slot)];
  // The spooler finds the form by name; the slot is left for the caller to overwrite.
  return ReportForm(DeleteFormW(hPrinter, entry.name.data()), UITEXT("O.K. DeleteForm - %s"),
                    UITEXT("N.G. DeleteForm - %s"), entry);
}

INT_PTR UserFormsDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return InitPage(hDlg, lParam);
    case WM_COMMAND:
      return OnCommand(hDlg, LOWORD(wParam), HIWORD(wParam));
    case WM_VSCROLL:
      if (PagePrinter(hDlg) != nullptr) ScrollSize(hDlg, reinterpret_cast<HWND>(lParam), static_cast<int>(wParam));
      return FALSE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      return header ? PageNotifyProc(hDlg, static_cast<int>(header->code), PAGE_USER_FORMS) : FALSE;
    }
    case WM_HELP:
    case WM_CONTEXTMENU:
      return ShowContextHelp(message, wParam, lParam);
    default:
      return FALSE;
  }
}
