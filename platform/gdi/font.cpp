/*
 * Stores logical fonts as table objects and works out their metrics only when asked, from the font
 * the context has selected.
 */
#include "platform/gdi/font.h"

#include "platform/gdi/font_face.h"
#include "platform/gdi/object_table.h"
#include "platform/win/errors.h"

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HFONT>(AddObject(GdiObject{FontObject{*font}}));
}

BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics) {
  DcPtr state = FindDc(dc);
  if (!state) return FALSE;
  auto* font = ObjectAs<FontObject>(state->font.object);
  if (!metrics || !font) return FailWith(ERROR_INVALID_PARAMETER);
  // Held until return, because RealizeFont uses the face map and FreeType library that all threads
  // share.
  std::lock_guard guard(FontLock());
  auto real = RealizeFont(font->logFont);
  if (!real) return FailWith(ERROR_INVALID_HANDLE);
  *metrics = real->metrics;
  return TRUE;
}
