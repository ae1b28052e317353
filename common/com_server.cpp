/*
 * Starts the module's object and lock counts at zero and turns an unserved interface request into
 * a logged E_NOINTERFACE.
 */
#include "common/com_server.h"

LONG volatile g_cComponents = 0;
LONG volatile g_cServerLocks = 0;

HRESULT RefuseInterface(REFIID riid, void** ppv, LPCWSTR formatFor) {
  if (ppv != nullptr) *ppv = nullptr;
  constexpr int kMaxIidText = 80;
  WCHAR iidText[kMaxIidText] = {};
  StringFromGUID2(riid, iidText, kMaxIidText);
  DBGMSG(DBG_WARNING, formatFor, iidText);
  return E_NOINTERFACE;
}
