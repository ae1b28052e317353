/*
 * Creates, changes, queries and deletes simulated device contexts. The creators fill a DcState and
 * pass it to AddDc for a handle, and later calls look the state up again by that handle. The
 * setters go through ChangeState and return the previous value, which lets a caller restore it
 * afterwards. GetDeviceCaps answers from the fixed screen constants, whatever kind of context it
 * is given.
 */
#include "platform/gdi/dc.h"

#include <utility>

#include "platform/gdi/object_table.h"
#include "platform/win/errors.h"
#include "platform/win/strings.h"

namespace {

// The simulated screen.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kScreenBits = 32;
constexpr int kScreenDpi = 96;

HDC DisplayContext(LPCWSTR driver, bool information) {
  if (!driver || !EqualsNoCase(WideView(driver), u"DISPLAY")) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DcState state;
  state.information = information;
  return AddDc(std::move(state));
}

// Runs `change` on the context's state; `failed` when the handle is unknown.
template <class Value, class Change>
Value ChangeState(HDC dc, Value failed, Change change) {
  DcPtr state = FindDc(dc);
  return state ? change(*state) : failed;
}

}  // namespace

HDC CreateDCW(LPCWSTR driver, LPCWSTR, LPCWSTR, const DEVMODEW*) { return DisplayContext(driver, false); }

HDC CreateICW(LPCWSTR driver, LPCWSTR, LPCWSTR, const DEVMODEW*) { return DisplayContext(driver, true); }

HDC CreateCompatibleDC(HDC dc) {
  // Null is accepted, but a handle that is given must be known; nothing else is taken from that
  // context.
  if (dc && !FindDc(dc)) return nullptr;
  DcState state;
  state.memory = true;
  return AddDc(std::move(state));
}

BOOL DeleteDC(HDC dc) { return RemoveDc(dc) ? TRUE : FailWith(ERROR_INVALID_HANDLE); }

int GetDeviceCaps(HDC dc, int index) {
  if (!FindDc(dc)) return 0;
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return kScreenWidth;
    case VERTRES: return kScreenHeight;
    case BITSPIXEL: return kScreenBits;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return kScreenDpi;
    default: return 0;
  }
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  // Only the low 24 bits are stored, so 0x02FF0000 becomes 0x00FF0000 and no stored colour can
  // equal CLR_INVALID.
  return ChangeState(dc, CLR_INVALID, [&](DcState& s) { return std::exchange(s.bkColor, color & 0xFFFFFF); });
}

int SetBkMode(HDC dc, int mode) {
  // A bad mode is refused before the lookup, leaving the context unchanged.
  if (mode != TRANSPARENT && mode != OPAQUE) return FailWith(ERROR_INVALID_PARAMETER);
  return ChangeState(dc, 0, [&](DcState& s) { return std::exchange(s.bkMode, mode); });
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return ChangeState(dc, CLR_INVALID, [&](DcState& s) { return std::exchange(s.textColor, color & 0xFFFFFF); });
}

int GetBkMode(HDC dc) {
  return ChangeState(dc, 0, [](const DcState& s) { return s.bkMode; });
}

COLORREF GetTextColor(HDC dc) {
  return ChangeState(dc, CLR_INVALID, [](const DcState& s) { return s.textColor; });
}

UINT SetTextAlign(HDC dc, UINT align) {
  return ChangeState(dc, GDI_ERROR, [&](DcState& s) { return std::exchange(s.textAlign, align); });
}
