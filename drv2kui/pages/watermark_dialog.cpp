/*
 * Runs the modal dialog that edits a text watermark and previews it. The controls write straight
 * into the private settings behind g_wmOemDM through ChangeWatermark, and the preview is drawn
 * from what is stored there. InitDialog has to run first: it sets the shared globals and keeps a
 * copy of the watermark, which Cancel writes back. OK writes the files of a text watermark and
 * closes the dialog once they are in place.
 */
#include "drv2kui/pages/watermark_dialog.h"

#include <algorithm>
#include <string>

#include "common/debug_output.h"
#include "common/dlg_message.h"
#include "common/text_units.h"
#include "drv2kui/build_table.h"
#include "drv2kui/devmode/private_part.h"
#include "drv2kui/pages/page_common.h"
#include "drv2kui/watermark/tone_table.h"
#include "drv2kui/watermark/watermark_bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/ui/choose_font.h"
#include "platform/win/muldiv.h"
#include "platform/win/strings.h"

namespace {

constexpr int IDC_WM_TYPE_TEXT = 1292;
// Has to stay above WM_TEXT_MAX + 1: one unit goes to the terminating null, and OnContent can only
// notice a text that is too long if it reads at least one character more than allowed.
constexpr int kContentUnits = 120;
constexpr DWORD kChooseFontFlags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
constexpr BYTE kSwissVariablePitch = 0x22;

// A number box, its spin bar and the field both set, with its range.
struct NumberBox {
  int box;
  int bar;
  SHORT PRINTINGOPTIONS::*field;
  SHORT low;
  SHORT high;
  const char16_t* scrollLine;
};
constexpr NumberBox kSizeBox = {IDC_WM_SIZE, IDC_WM_SIZE_SCROLL, &PRINTINGOPTIONS::fontsize, 5, 150,
                                u"IDD_WM_SIZE_SCROLLBAR ... wParam:%d, ID:xx \n"};
constexpr NumberBox kIntensityBox = {IDC_WM_INTENSITY, IDC_WM_INTENSITY_SCROLL, &PRINTINGOPTIONS::intensity, 0, 100,
                                     u"IDD_WM_INTENSITY_SCROLLBAR ... wParam:%d, ID:xx \n"};
constexpr NumberBox kAngleBox = {IDC_WM_ANGLE, IDC_WM_ANGLE_SCROLL, &PRINTINGOPTIONS::angle, 0, 359,
                                 u"IDD_WM_ANGLE_SCROLLBAR ... wParam:%d, ID:xx \n"};
// The handlers find a box or its bar by walking this table, so a number box not listed here is
// neither filled, read nor stepped.
constexpr const NumberBox* kNumberBoxes[] = {&kSizeBox, &kIntensityBox, &kAngleBox};

// The dialog's sheet, kept while it runs: only one watermark dialog works
// at a time in a process. The watermark as it was on opening is what
// Cancel puts back.
POEMUIPSPARAM g_wmParam = nullptr;
PDEVMODEW g_wmPublicDM = nullptr;
// Null means that there is nothing to edit; OnCommand, OnScroll and the preview test it before
// they touch the settings.
PVOID g_wmOemDM = nullptr;
PRINTINGOPTIONS g_wmOnOpening;

template <class Change>
void ChangeWatermark(Change&& change) {
  ChangePrivatePart(g_wmOemDM, [&](OEMDEV& r) { change(r.wm); });
}

PRINTINGOPTIONS Watermark() { return ReadPrivatePart(g_wmOemDM).wm; }

std::u16string ItemText(HWND hDlg, int id, int units) {
  std::u16string text(static_cast<size_t>(units), u'\0');
  GetDlgItemTextW(hDlg, id, text.data(), units);
  return std::u16string(WideView(text.data()));
}

SHORT BoxValue(HWND hDlg, const NumberBox& box) {
  // An empty or unreadable box gives 0, which the clamp raises to the low end: an empty size
  // counts as 5, and 200 as 150.
  const UINT value = GetDlgItemInt(hDlg, box.box, nullptr, FALSE);
  return static_cast<SHORT>(std::clamp<UINT>(value, static_cast<UINT>(box.low), static_cast<UINT>(box.high)));
}

void ShowStyles(HWND hDlg, const PRINTINGOPTIONS& wm) {
  CheckDlgButton(hDlg, IDC_WM_UNDERLINE, wm.underline ? 1 : 0);
  CheckDlgButton(hDlg, IDC_WM_BOLD, wm.bold ? 1 : 0);
  CheckDlgButton(hDlg, IDC_WM_ITALIC, wm.italic ? 1 : 0);
}

// Every control from the fields. Setting a number raises the box's change,
// which clamps the stored value while the box shows the number as stored.
void ShowWatermark(HWND hDlg) {
  // A copy, because each number set below comes back through OnNumberBox and changes the stored
  // settings while the loop runs.
  const PRINTINGOPTIONS wm = Watermark();
  CheckDlgButton(hDlg, IDC_WM_TYPE_TEXT, 1);
  CheckDlgButton(hDlg, IDC_WM_FIRST_ONLY, wm.firstonly ? 1 : 0);
  SetDlgItemTextW(hDlg, IDC_WM_TEXT, wm.text.data());
  SetDlgItemTextW(hDlg, IDC_WM_FONT_NAME, wm.fontname.data());
  for (const NumberBox* box : kNumberBoxes) {
    SendDlgItemMessageW(hDlg, box->box, EM_LIMITTEXT, 3, 0);
    SetDlgItemInt(hDlg, box->box, static_cast<WORD>(wm.*(box->field)), FALSE);
  }
  ShowStyles(hDlg, wm);
}

BOOL InitDialog(HWND hDlg, LPARAM lParam) {
  g_wmParam = reinterpret_cast<POEMUIPSPARAM>(GetWindowLongPtrW(reinterpret_cast<HWND>(lParam), DWLP_USER));
  SetWindowLongPtrW(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(g_wmParam));
  g_wmPublicDM = g_wmParam ? g_wmParam->pPublicDM : nullptr;
  g_wmOemDM = g_wmParam ? g_wmParam->pOEMDM : nullptr;
  if (g_wmPublicDM == nullptr) DBGMSG(DBG_VERBOSE, UITEXT("lpdm = NULL A\r\n"));
  if (g_wmOemDM == nullptr) DBGMSG(DBG_VERBOSE, UITEXT("lpmy = NULL A\r\n"));
  if (g_wmPublicDM == nullptr || g_wmOemDM == nullptr) {
    // Both parts are needed, so this single null also marks a missing public part; the dialog
    // still opens and can be closed.
    g_wmOemDM = nullptr;
    return TRUE;
  }
  SetWaterMarkDlgDisplay(hDlg);
  // A text stored elsewhere may be longer than the box takes; it is cut
  // once here rather than put back into the box at every change.
  ChangeWatermark([](PRINTINGOPTIONS& wm) {
    const std::u16string text(CutUtf16(WideView(wm.text.data()), WM_TEXT_MAX));
    SetFieldText(wm.text, text);
  });
  // Taken after the cut but before ShowWatermark: filling the number boxes already stores clamped
  // values, and Cancel has to bring back the ones from before.
  g_wmOnOpening = Watermark();
  ShowWatermark(hDlg);
  return TRUE;
}

// The printing field is not among those set, so the Default button does not switch the watermark
// on or off.
void SetDefaults(PRINTINGOPTIONS& wm) {
  wm.placement = 0;
  wm.type = 0;
  wm.firstonly = 0;
  wm.intensity = 50;
  wm.xoffset = 0;
  wm.yoffset = 0;
  wm.unit = 0;
  SetFieldText(wm.text, u"Confidential");
  SetFieldText(wm.fontname, u"Arial");
  wm.fontsize = 72;
  wm.fontcolor = 0x808080;
  wm.angle = 55;
  wm.underline = wm.bold = wm.italic = wm.strikeout = 0;
  SetFieldText(wm.file, u"");
  wm.format = 0;
  wm.imagesize = 0;
}

void OnContent(HWND hDlg) {
  const std::u16string text = ItemText(hDlg, IDC_WM_TEXT, kContentUnits);
  if (text.size() <= WM_TEXT_MAX) {
    ChangeWatermark([&](PRINTINGOPTIONS& wm) { SetFieldText(wm.text, text); });
  } else {
    // Putting the stored text back raises another change, which ends there because the stored text
    // fits: InitDialog cuts it once, and only texts within the limit are stored after that.
    SetDlgItemTextW(hDlg, IDC_WM_TEXT, Watermark().text.data());
  }
}

void OnNumberBox(HWND hDlg, const NumberBox& box) {
  // Only the stored value is clamped, and the box keeps what was typed. On the way to 25 points
  // the single 2 is stored as 5 but stays visible, so typing can go on.
  const SHORT value = BoxValue(hDlg, box);
  ChangeWatermark([&](PRINTINGOPTIONS& wm) { wm.*(box.field) = value; });
  if (&box == &kAngleBox) DBGMSG(DBG_VERBOSE, u"angle : %d\n", value);
  InvalidateRect(hDlg, nullptr, TRUE);
}

void ToggleStyle(HWND hDlg, int id, BYTE PRINTINGOPTIONS::*field) {
  ChangeWatermark([&](PRINTINGOPTIONS& wm) { wm.*field = wm.*field ? 0 : 1; });
  CheckDlgButton(hDlg, id, Watermark().*field ? 1 : 0);
  InvalidateRect(hDlg, nullptr, TRUE);
}

void OnFontSettings(HWND hDlg) {
  const SHORT size = BoxValue(hDlg, kSizeBox);
  ChangeWatermark([&](PRINTINGOPTIONS& wm) { wm.fontsize = size; });
  DBGMSG(DBG_VERBOSE, u"In Color = 0x%0x\n", Watermark().fontcolor);
  // ChooseTextFont leaves the options as they are when the person cancels, so the lines below then
  // show the old values again.
  ChangeWatermark([&](PRINTINGOPTIONS& wm) { ChooseTextFont(hDlg, wm); });
  const PRINTINGOPTIONS wm = Watermark();
  SetDlgItemTextW(hDlg, IDC_WM_FONT_NAME, wm.fontname.data());
  // The chosen size may exceed the box's range. Setting it raises the change, which stores the
  // clamped value and redraws the preview: 200 points are shown as 200 and kept as 150.
  SetDlgItemInt(hDlg, IDC_WM_SIZE, static_cast<WORD>(wm.fontsize), FALSE);
  DBGMSG(DBG_VERBOSE, u"Out Color = 0x%0x\n", wm.fontcolor);
  ShowStyles(hDlg, wm);
}

// The files are written before the question about an empty text, but put
// in place only as the dialog ends with OK: after No the dialog stays open,
// and a Cancel then leaves the files of the watermark it puts back.
void OnOk(HWND hDlg, WPARAM wParam) {
  const OEMDEV record = ReadPrivatePart(g_wmOemDM);
  StagedFiles files;
  // A type other than 0 has no files to write here and counts as written, with the staged files
  // left empty.
  const bool written = record.wm.type != 0 || WriteWaterMarkFiles(wParam, &record, g_UiBuild.watermarks, files) != 0;
  const bool emptyText = record.wm.text[0] == 0;
  if (written && emptyText && ShowDlgMessage(605) != IDYES) return;
  if (!written || !PutWaterMarkFilesInPlace(files)) {
    // Every file is as the last confirmed watermark left it: the dialog
    // stays open, and Cancel puts that watermark's settings back.
    ShowDlgMessage(610);
    return;
  }
  // An empty text that the person confirmed turns the watermark off. This waits until the files
  // are in place, so a failure leaves the setting untouched.
  if (emptyText) ChangeWatermark([](PRINTINGOPTIONS& wm) { wm.printing = 0; });
  EndDialog(hDlg, 1);
}

// Cancel keeps nothing of the dialog: the settings stay those the files
// were last written from, since only OK ending the dialog puts files in
// place.
void OnCancel(HWND hDlg) {
  ChangeWatermark([](PRINTINGOPTIONS& wm) { wm = g_wmOnOpening; });
  EndDialog(hDlg, 0);
}

void OnCommand(HWND hDlg, WPARAM wParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (g_wmOemDM == nullptr) {
    // Without the sheet's settings the dialog edits nothing, but it closes.
    if (id == IDOK || id == IDCANCEL) EndDialog(hDlg, 0);
    return;
  }
  // The number boxes are handled here and have no case below. EN_CHANGE also arrives when the
  // program sets a number, which is how a step in OnScroll gets the preview redrawn.
  for (const NumberBox* box : kNumberBoxes) {
    if (id == box->box && code == EN_CHANGE) OnNumberBox(hDlg, *box);
  }
  switch (id) {
    case IDC_WM_TEXT:
      OnContent(hDlg);
      break;
    case IDC_WM_UNDERLINE:
      ToggleStyle(hDlg, id, &PRINTINGOPTIONS::underline);
      break;
    case IDC_WM_BOLD:
      ToggleStyle(hDlg, id, &PRINTINGOPTIONS::bold);
      break;
    case IDC_WM_ITALIC:
      ToggleStyle(hDlg, id, &PRINTINGOPTIONS::italic);
      break;
    case IDC_WM_FIRST_ONLY:
      ChangeWatermark([](PRINTINGOPTIONS& wm) { wm.firstonly = wm.firstonly ? 0 : 1; });
      CheckDlgButton(hDlg, IDC_WM_FIRST_ONLY, Watermark().firstonly ? 1 : 0);
      break;
    case IDC_WM_FONT_SETTINGS:
      OnFontSettings(hDlg);
      break;
    case IDC_WM_DEFAULT:
      ChangeWatermark(SetDefaults);
      ShowWatermark(hDlg);
      EnableItems(hDlg, {IDC_WM_FIRST_ONLY, IDC_WM_INTENSITY, IDC_WM_INTENSITY_SCROLL}, TRUE);
      InvalidateRect(hDlg, nullptr, TRUE);
      break;
    case IDOK:
      OnOk(hDlg, wParam);
      break;
    case IDCANCEL:
      OnCancel(hDlg);
      break;
    default:
      break;
  }
}

// The spin bars step and wrap to the other end of the range.
void OnScroll(HWND hDlg, WPARAM wParam, HWND bar) {
  if (g_wmOemDM == nullptr) return;
  const int code = LOWORD(wParam);
  for (const NumberBox* box : kNumberBoxes) {
    if (bar != GetDlgItem(hDlg, box->bar)) continue;
    DBGMSG(DBG_VERBOSE, box->scrollLine, code);
    const SHORT stored = Watermark().*(box->field);
    LONG value = stored;
    if (code == SB_LINEUP) value += 1;
    if (code == SB_LINEDOWN) value -= 1;
    if (code == SB_PAGEUP) value += 10;
    if (code == SB_PAGEDOWN) value -= 10;
    // Wrapping goes to the end itself and carries nothing over: angle 359 plus 1 gives 0, and 355
    // plus 10 also gives 0, not 5; 0 minus 1 gives 359.
    if (value > box->high) value = box->low;
    if (value < box->low) value = box->high;
    // Codes without a step, such as SB_ENDSCROLL, end here unless the stored number was outside
    // its range and has just been brought in.
    if (value == stored) return;
    ChangeWatermark([&](PRINTINGOPTIONS& wm) { wm.*(box->field) = static_cast<SHORT>(value); });
    SetDlgItemInt(hDlg, box->box, static_cast<UINT>(value), FALSE);
  }
}

}  // namespace

INT_PTR WaterMarkDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return InitDialog(hDlg, lParam);
    case WM_COMMAND:
      OnCommand(hDlg, wParam);
      return TRUE;
    case WM_VSCROLL:
      OnScroll(hDlg, wParam, reinterpret_cast<HWND>(lParam));
      return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr || item->CtlID != IDC_WM_PREVIEW) return FALSE;
      if ((item->itemAction & ODA_DRAWENTIRE) && g_wmOemDM != nullptr) {
        PreviewWaterMarkText(item, ReadPrivatePart(g_wmOemDM));
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void SetWaterMarkDlgDisplay(HWND hDlg) {
  SetLabels(hDlg, {{1291, u"WM_TYPE", u"类型:"},
                   {IDC_WM_TYPE_TEXT, u"WM_TYPE_TEXT", u"文本"},
                   {1296, u"WM_TEXT", u"内容:"},
                   {1301, u"WM_SIZE", u"字体大小:"},
                   {1307, u"WM_INTENSITY", u"亮度:"},
                   {1310, u"WM_STYLE", u"字形"},
                   {IDC_WM_UNDERLINE, u"UNDERLINE", u"下划线"},
                   {IDC_WM_BOLD, u"BOLD", u"加粗"},
                   {IDC_WM_ITALIC, u"ITALIC", u"斜体"},
                   {1323, u"ANGLE", u"旋转:"},
                   {1326, u"ANGLE_DEGREE", u"度"},
                   {IDC_WM_DEFAULT, u"WM_DEFAULT", u"DEFAULT"},
                   {IDOK, u"OK", u"OK"},
                   {IDCANCEL, u"CANCEL", u"CANCEL"},
                   {IDC_WM_FIRST_ONLY, u"WM_FIRST_ONLY", u"只在第一页打印水印"},
                   {IDC_WM_FONT_SETTINGS, u"WM_FONTSELECT", u"字体设置"},
                   {1298, u"WM_FONT", u"字体:"}});
}

void ChooseTextFont(HWND hDlg, PRINTINGOPTIONS& options) {
  HDC screen = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  DeleteDC(screen);
  LOGFONTW font{};
  // A point is 1/72 inch, so 72 points at 96 dpi give a height of 96. A positive lfHeight stands
  // for the cell height.
  font.lfHeight = MulDiv(options.fontsize, dpi, 72);
  font.lfWeight = options.bold ? FW_BOLD : 0;
  font.lfItalic = options.italic;
  font.lfUnderline = options.underline;
  font.lfStrikeOut = options.strikeout;
  font.lfPitchAndFamily = kSwissVariablePitch;
  CopyTerminated(WideView(options.fontname.data()), font.lfFaceName, LF_FACESIZE);

  CHOOSEFONTW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = hDlg;
  request.lpLogFont = &font;
  request.Flags = kChooseFontFlags;
  request.rgbColors = options.fontcolor;
  DBGMSG(DBG_VERBOSE, UITEXT("ChooseFont in: %s, height %d, weight %d\r\n"), font.lfFaceName, font.lfHeight,
         font.lfWeight);
  if (!ChooseFontW(&request)) return;
  DBGMSG(DBG_VERBOSE, UITEXT("ChooseFont out: %s, height %d, weight %d, %d tenths, colour 0x%x\r\n"),
         font.lfFaceName, font.lfHeight, font.lfWeight, request.iPointSize, request.rgbColors);
  // iPointSize counts tenths of a point and the fraction is dropped: 105 gives 10. No range is
  // applied here; OnFontSettings leaves that to the size box. Of the weights, only FW_BOLD itself
  // is kept as bold.
  options.fontsize = static_cast<SHORT>(request.iPointSize / 10);
  options.fontcolor = request.rgbColors;
  options.bold = font.lfWeight == FW_BOLD ? 1 : 0;
  options.italic = font.lfItalic ? 1 : 0;
  options.underline = font.lfUnderline ? 1 : 0;
  options.strikeout = font.lfStrikeOut ? 1 : 0;
  SetFieldText(options.fontname, WideView(font.lfFaceName));
}

void PreviewWaterMarkText(const DRAWITEMSTRUCT* item, const OEMDEV& record) {
  const PRINTINGOPTIONS& wm = record.wm;
  HDC dc = item->hDC;
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  // The text is drawn without a background, so the old picture has to be painted over first.
  FillRect(dc, &item->rcItem, white);
  DeleteObject(white);
  SetBkMode(dc, TRANSPARENT);

  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The preview only hints at the size: 72 gives h = 7, height 15 and width 3 + 4 = 7; 150 gives
  // 15, 23 and 11; 5 gives 1, 9 and 5.
  const LONG h = wm.fontsize >= 10 ? wm.fontsize / 10 : 1;
  LOGFONTW font{};
  font.lfHeight = h + 8;
  font.lfWidth = (h >= 2 ? h / 2 : 1) + 4;
  // lfEscapement counts tenths of a degree, counterclockwise: 55 degrees are 550.
  font.lfEscapement = wm.angle * 10;
  font.lfWeight = wm.bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = wm.italic;
  font.lfUnderline = wm.underline;
  font.lfStrikeOut = wm.strikeout;
  font.lfCharSet = metrics.tmCharSet;
  font.lfPitchAndFamily = metrics.tmPitchAndFamily;
  CopyTerminated(CutUtf16(WideView(wm.fontname.data()), LF_FACESIZE - 1), font.lfFaceName, LF_FACESIZE);
  HFONT previewFont = CreateFontIndirectW(&font);
  HGDIOBJ oldFont = SelectObject(dc, previewFont);
  const COLORREF oldText = SetTextColor(dc, WaterMarkToneColor(wm.fontcolor, wm.intensity));
  const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));

  RECT r{};
  // The window rectangle is in screen coordinates; mapped as two points, it becomes relative to
  // the control, like the drawing coordinates.
  GetWindowRect(item->hwndItem, &r);
  MapWindowPoints(nullptr, item->hwndItem, reinterpret_cast<POINT*>(&r), 2);
  InflateRect(&r, 1, 1);
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  const std::u16string_view text = WideView(wm.text.data());
  // With TA_CENTER and TA_TOP this point is the middle of the text's upper edge, and the text
  // turns about it. yoffset is subtracted because y grows downwards, so a positive offset moves
  // the text up.
  TextOutW(dc, r.left + (r.right - r.left) / 2 + wm.xoffset, r.top + (r.bottom - r.top) / 2 - wm.yoffset, text.data(),
           static_cast<int>(text.size()));

  // The font must leave the context before it is deleted, and the colours are put back because the
  // context was only lent for this drawing.
  SelectObject(dc, oldFont);
  DeleteObject(previewFont);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
  // Drawn last so that long or turned text does not cover the border.
  FrameRect(dc, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(dc, OPAQUE);
}
