// The in-process COM server of a plug-in: the class factory IOemCF, the counts
// that decide when the module may be unloaded, and the answers behind the
// exports DllGetClassObject and DllCanUnloadNow. A plug-in names what differs
// in one description:
//
//   struct Server {
//     using Object = ...;                        // the plug-in object
//     static constexpr const CLSID& classId = ...;
//     static constexpr char16_t debugPrefix[] = u"...";
//   };
//
// and its dllentry.cpp exports ComServer<Server>'s two answers.
#pragma once

#include <new>
#include <string>
#include <string_view>

#include "common/debug_output.h"
#include "common/hook_guard.h"
#include "platform/win/com.h"
#include "platform/win/errors.h"
#include "platform/win/types.h"

// Living plug-in objects and class factories, and the server locks; changed
// only by interlocked operations. Each plug-in module has its own.
extern LONG volatile g_cComponents;
extern LONG volatile g_cServerLocks;

// The answer of a server object to an interface it does not serve: no
// pointer, a warning naming the interface (formatFor holds one %s), and
// E_NOINTERFACE.
HRESULT RefuseInterface(REFIID riid, void** ppv, LPCWSTR formatFor);

// Drops one reference of a server object; the last one destroys it.
template <class Object>
ULONG ReleaseReference(Object* object, LONG volatile* cRef) {
  LONG count = InterlockedDecrement(cRef);
  if (count == 0) {
    delete object;
    return 0;
  }
  return static_cast<ULONG>(count);
}

// A line of the server's debug output with the plug-in's prefix.
template <class Server>
std::u16string ServerText(std::u16string_view text) {
  return std::u16string(Server::debugPrefix).append(text);
}

// A new object asked for the interface and released once: the caller ends up
// holding the only reference, or none on failure.
template <class Object>
HRESULT CreateAndQuery(REFIID riid, void** ppv) {
  Object* object = new (std::nothrow) Object;
  if (object == nullptr) return E_OUTOFMEMORY;
  HRESULT hr = object->QueryInterface(riid, ppv);
  object->Release();
  return hr;
}

template <class Server>
class IOemCF final : public IClassFactory {
 public:
  IOemCF() { InterlockedIncrement(&g_cComponents); }
  ~IOemCF() { InterlockedDecrement(&g_cComponents); }
  IOemCF(const IOemCF&) = delete;
  IOemCF& operator=(const IOemCF&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    return GuardedMethod([&] {
      if (ppv == nullptr) return E_POINTER;
      if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
        AddRef();
        *ppv = static_cast<IClassFactory*>(this);
        return S_OK;
      }
      return RefuseInterface(riid, ppv, ServerText<Server>(u"IOemCF::QueryInterface %s not supported.\r\n").c_str());
    });
  }

  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

  ULONG STDMETHODCALLTYPE Release() override { return ReleaseReference(this, &m_cRef); }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override {
    return GuardedMethod([&] {
      if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
      return CreateAndQuery<typename Server::Object>(riid, ppv);
    });
  }

  HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override {
    if (fLock)
      InterlockedIncrement(&g_cServerLocks);
    else
      InterlockedDecrement(&g_cServerLocks);
    return S_OK;
  }

 private:
  LONG volatile m_cRef = 1;
};

template <class Server>
struct ComServer {
  static HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    return GuardedMethod([&] {
      if (!IsEqualCLSID(rclsid, Server::classId)) return CLASS_E_CLASSNOTAVAILABLE;
      DBGMSG(DBG_VERBOSE, ServerText<Server>(u"DllGetClassObject:\tCreate class factory.\r\n").c_str());
      return CreateAndQuery<IOemCF<Server>>(riid, ppv);
    });
  }

  static HRESULT CanUnloadNow() {
    return GuardedMethod([&] {
      DBGMSG(DBG_VERBOSE, ServerText<Server>(u"DllCanUnloadNow entered.\r\n").c_str());
      return (g_cComponents == 0 && g_cServerLocks == 0) ? S_OK : S_FALSE;
    });
  }
};
