// What a window paints with: the class library's device context and font,
// and the colours a dialog gives each of its controls. Nothing is drawn;
// the stand-in asks the dialog as painting would and keeps the answer.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"

// What kind of window asks its dialog for colours.
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;

// A device context that the library owns while a window is painted.
class CDC {
 public:
  CDC();
  ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  int SetBkMode(int mode);
  COLORREF SetTextColor(COLORREF color);
  HDC m_hDC;
};

class CFont {
 public:
  CFont() = default;
  ~CFont();
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;
  // FALSE when the font already holds one or cannot be made.
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCWSTR faceName);
  HFONT GetSafeHandle() const { return font_; }

 private:
  HFONT font_ = nullptr;
};
