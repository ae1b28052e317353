/*
 * Lets the UI host work on copies of the caller's record and LOGFONTW and copies the choice back
 * on success, so cancelling leaves both untouched.
 */
#include "platform/ui/choose_font.h"

#include "platform/ui/sim/host.h"

BOOL ChooseFontW(LPCHOOSEFONTW request) {
  if (!request || request->lStructSize != sizeof(CHOOSEFONTW) || !request->lpLogFont) return FALSE;
  CHOOSEFONTW answer = *request;
  LOGFONTW font = *request->lpLogFont;
  answer.lpLogFont = &font;
  if (!GetUiHost()->ChooseFont(answer)) return FALSE;
  *request->lpLogFont = font;
  request->iPointSize = answer.iPointSize;
  if (request->Flags & CF_EFFECTS) request->rgbColors = answer.rgbColors;
  return TRUE;
}
