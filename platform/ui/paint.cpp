/*
 * Wraps a device context and a font handle in owning classes, and finds out which colours a window
 * would be painted with. For the colours, a fresh context is passed to the OnCtlColor handler of
 * the dialog concerned. The text colour and background mode the handler leaves in that context are
 * then read back, together with the brush it returns.
 */
#include "platform/ui/paint.h"

#include <algorithm>

#include "platform/ui/dialog.h"
#include "platform/ui/sim/paint.h"
#include "platform/win/strings.h"

CDC::CDC() : m_hDC(CreateCompatibleDC(nullptr)) {}

CDC::~CDC() { DeleteDC(m_hDC); }

int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }

COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }

CFont::~CFont() {
  if (font_ != nullptr) DeleteObject(font_);
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCWSTR faceName) {
  // The destructor deletes a single handle, so making a second font here would leak the first.
  if (font_ != nullptr) return FALSE;
  LOGFONTW f{};
  f.lfHeight = height;
  f.lfWidth = width;
  f.lfEscapement = escapement;
  f.lfOrientation = orientation;
  f.lfWeight = weight;
  f.lfItalic = italic;
  f.lfUnderline = underline;
  f.lfStrikeOut = strikeOut;
  f.lfCharSet = charSet;
  f.lfOutPrecision = outPrecision;
  f.lfClipPrecision = clipPrecision;
  f.lfQuality = quality;
  f.lfPitchAndFamily = pitchAndFamily;
  // The name is cut one short of the array, so that the last element keeps the zero from f's
  // initialisation and the name stays terminated.
  const std::u16string_view face = WideView(faceName).substr(0, std::size(f.lfFaceName) - 1);
  std::copy(face.begin(), face.end(), f.lfFaceName);
  font_ = CreateFontIndirectW(&f);
  return font_ != nullptr;
}

namespace {

// The kind of colour question a window asks, as the platform's controls do:
// check boxes and radio buttons paint like labels.
UINT ColourKind(const CWnd& window) {
  if (dynamic_cast<const CDialog*>(&window) != nullptr) return CTLCOLOR_DLG;
  if (const auto* button = dynamic_cast<const CButton*>(&window)) {
    // CButton also serves check boxes and radio buttons, so the class alone does not settle the
    // question and Kind() has to.
    return button->Kind() == ControlKind::Button ? CTLCOLOR_BTN : CTLCOLOR_STATIC;
  }
  if (dynamic_cast<const CEdit*>(&window) != nullptr || dynamic_cast<const CIPAddressCtrl*>(&window) != nullptr) {
    return CTLCOLOR_EDIT;
  }
  if (dynamic_cast<const CComboBox*>(&window) != nullptr || dynamic_cast<const CListCtrl*>(&window) != nullptr) {
    return CTLCOLOR_LISTBOX;
  }
  return CTLCOLOR_STATIC;
}

}  // namespace

PaintColours AskPaintColours(CWnd& window) {
  // A dialog asks itself; a control asks the dialog it sits on.
  CWnd* asked = dynamic_cast<CDialog*>(&window) != nullptr || window.GetParent() == nullptr ? &window : window.GetParent();
  CDC dc;
  const HBRUSH brush = asked->OnCtlColor(&dc, &window, ColourKind(window));
  PaintColours colours;
  // The mode and text colour are read even without a brush, so what a handler set in the context
  // is kept although it returned null.
  colours.byDefault = brush == nullptr;
  colours.bkMode = GetBkMode(dc.m_hDC);
  colours.textColor = GetTextColor(dc.m_hDC);
  // A handle that GetObjectW cannot describe counts as no brush.
  if (brush != nullptr && GetObjectW(brush, sizeof(colours.brush), &colours.brush) == 0) colours.byDefault = true;
  return colours;
}
