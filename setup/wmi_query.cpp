/*
 * Gathers one text property from the objects a query finds. QueryWmiTexts starts and ends COM
 * around Query, which carries one HRESULT from step to step, so that a failure skips the remaining
 * steps and reaches the caller. WqlLiteral prepares a text that a caller puts into such a query.
 */
#include "setup/wmi_query.h"

#include "platform/devices/wbemcli.h"
#include "platform/win/errors.h"
#include "platform/win/shell/com_runtime.h"
#include "platform/win/shell/com_security.h"
#include "setup/released.h"

namespace {

// Holds a BSTR for one scope; a copy would free the same string twice, so it must not be copied.
struct Bstr {
  explicit Bstr(const char16_t* text) : value(SysAllocString(text)) {}
  ~Bstr() { SysFreeString(value); }
  BSTR value;
};

// The query under COM already initialised.
WmiAnswer Query(std::u16string_view query, std::u16string_view property) {
  WmiAnswer answer;
  const HRESULT security = CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                                RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
  if (FAILED(security) && security != RPC_E_TOO_LATE) return {security, {}};
  Released<IWbemLocator> locator;
  Released<IWbemServices> services;
  Released<IEnumWbemClassObject> results;
  Bstr space(u"ROOT\\CIMV2"), language(u"WQL"), text(std::u16string(query).c_str());
  HRESULT hr = CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                reinterpret_cast<void**>(&locator.p));
  if (SUCCEEDED(hr)) hr = locator.p->ConnectServer(space.value, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services.p);
  if (SUCCEEDED(hr)) {
    hr = CoSetProxyBlanket(services.p, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                           RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
  }
  if (SUCCEEDED(hr)) {
    // With WBEM_FLAG_RETURN_IMMEDIATELY the call can succeed before the query has run, so its
    // errors may first show up in Next.
    hr = services.p->ExecQuery(language.value, text.value, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                               nullptr, &results.p);
  }
  if (FAILED(hr)) return {hr, {}};
  const std::u16string name(property);
  for (;;) {
    Released<IWbemClassObject> object;
    ULONG returned = 0;
    hr = results.p->Next(WBEM_INFINITE, 1, &object.p, &returned);
    // Texts read before the failure are handed over with it.
    if (FAILED(hr)) return {hr, std::move(answer.values)};
    // The end of the results is a success code with no object, so the count has to be tested and
    // not only hr.
    if (returned == 0) break;
    VARIANT value;
    VariantInit(&value);
    // Null and other types are skipped, so there can be fewer values than objects.
    if (SUCCEEDED(object.p->Get(name.c_str(), 0, &value, nullptr, nullptr)) && value.vt == VT_BSTR) {
      answer.values.emplace_back(value.bstrVal, SysStringLen(value.bstrVal));
    }
    VariantClear(&value);
  }
  return answer;
}

}  // namespace

WmiAnswer QueryWmiTexts(std::u16string_view query, std::u16string_view property) {
  const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  // S_FALSE, for a thread already in this apartment, is a success and needs its CoUninitialize
  // too; a thread in a single-threaded apartment fails here and must not call it.
  if (FAILED(init)) return {init, {}};
  // Query is a function of its own so that its locals, the interface pointers among them, are gone
  // before CoUninitialize.
  WmiAnswer answer = Query(query, property);
  CoUninitialize();
  return answer;
}

std::u16string WqlLiteral(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    // For example, a_b'c becomes a[_]b\'c.
    if (c == u'\'' || c == u'\\') {
      out += u'\\';
      out += c;
    } else if (c == u'%' || c == u'_' || c == u'[') {
      out += u'[';
      out += c;
      out += u']';
    } else {
      out += c;
    }
  }
  return out;
}
