/*
 * Implements the hosting chain over the assembly loader in runtime.h. CLRCreateInstance hands out
 * a meta host, which gives a runtime information object for an installed version, which in turn
 * gives a runtime host. That host must be started before it loads an assembly and runs one of its
 * static methods. ComObject supplies the reference counting of all three, and a process-wide list
 * guarded by a mutex records the calls made on started hosts.
 */
#include "platform/clr/host.h"

#include "platform/clr/runtime.h"
#include "platform/clr/sim/hosted_calls.h"
#include "platform/win/errors.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

#include <mutex>
#include <string>

namespace {

std::mutex g_callsMutex;
std::vector<HostedCall> g_calls;

void RecordCall(HostedCall call) {
  std::lock_guard lock(g_callsMutex);
  g_calls.push_back(std::move(call));
}

// Reference counting and interface queries of an object with one interface.
template <typename Interface>
class ComObject : public Interface {
 public:
  // Keeps a reference to iid, not a copy, so the identifier must outlive the object; the classes
  // below pass namespace-scope constants.
  explicit ComObject(const IID& iid) : iid_(iid) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, iid_)) return E_NOINTERFACE;
    AddRef();
    *ppvObject = static_cast<Interface*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    // Returns the local count, since the object may already be deleted here.
    return static_cast<ULONG>(left);
  }

 protected:
  virtual ~ComObject() = default;

 private:
  const IID& iid_;
  // Starts at 1 for the creator, whose reference HandOut releases.
  LONG references_ = 1;
};

// Hands a new object out through riid; the creator's reference goes.
HRESULT HandOut(IUnknown* object, REFIID riid, LPVOID* out) {
  // On success the count goes 1, 2, 1 and the caller holds the only reference. When riid is not
  // supported it goes from 1 to 0, so Release deletes the object and the error is returned.
  const HRESULT result = object->QueryInterface(riid, out);
  object->Release();
  return result;
}

class RuntimeHost final : public ComObject<ICLRRuntimeHost> {
 public:
  RuntimeHost() : ComObject(IID_ICLRRuntimeHost) {}

  HRESULT STDMETHODCALLTYPE Start() override {
    started_ = true;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Stop() override {
    started_ = false;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE ExecuteInDefaultAppDomain(LPCWSTR pwzAssemblyPath, LPCWSTR pwzTypeName,
                                                      LPCWSTR pwzMethodName, LPCWSTR pwzArgument,
                                                      DWORD* pReturnValue) override {
    // A call refused here or for a null name is not recorded.
    if (!started_) return HOST_E_CLRNOTAVAILABLE;
    if (pwzAssemblyPath == nullptr || pwzTypeName == nullptr || pwzMethodName == nullptr) return E_POINTER;
    // Recorded before anything is loaded, so that calls which fail later are listed too.
    RecordCall({std::u16string(WideView(pwzAssemblyPath)), std::u16string(WideView(pwzTypeName)),
                std::u16string(WideView(pwzMethodName)), std::u16string(WideView(pwzArgument))});
    const auto file = MapWindowsPath(WideView(pwzAssemblyPath));
    const clr::AssemblyInfo* assembly = file ? clr::LoadAssembly(*file) : nullptr;
    if (assembly == nullptr) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    const clr::TypeInfo* type = clr::FindType(*assembly, Utf16ToUtf8(WideView(pwzTypeName)));
    if (type == nullptr) return COR_E_TYPELOAD;
    // A method of the right name but another shape or binding also counts as missing.
    const auto method = clr::FindStatic<clr::Int32(clr::String)>(*type, Utf16ToUtf8(WideView(pwzMethodName)));
    if (method == nullptr) return COR_E_MISSINGMETHOD;
    // No C++ exception may cross the COM interface, so whatever the method throws becomes an
    // HRESULT and pReturnValue is left unwritten.
    try {
      const clr::Int32 result = method(std::u16string(WideView(pwzArgument)));
      if (pReturnValue != nullptr) *pReturnValue = static_cast<DWORD>(result);
      return S_OK;
    } catch (...) {
      return COR_E_EXCEPTION;
    }
  }

 private:
  // Belongs to this host alone: GetInterface makes a new host each time, and each needs its own
  // Start.
  bool started_ = false;
};

class RuntimeInfo final : public ComObject<ICLRRuntimeInfo> {
 public:
  RuntimeInfo() : ComObject(IID_ICLRRuntimeInfo) {}

  HRESULT STDMETHODCALLTYPE GetInterface(REFCLSID rclsid, REFIID riid, LPVOID* ppUnk) override {
    if (ppUnk == nullptr) return E_POINTER;
    *ppUnk = nullptr;
    if (!IsEqualCLSID(rclsid, CLSID_CLRRuntimeHost)) return CLASS_E_CLASSNOTAVAILABLE;
    return HandOut(new RuntimeHost(), riid, ppUnk);
  }
};

bool RuntimeInstalled(std::u16string_view version) {
  // An empty version would test the Framework folder itself, and a separator could name a folder
  // deeper down.
  if (version.empty() || version.find_first_of(u"\\/") != std::u16string_view::npos) return false;
  const auto folder = MapWindowsPath(std::u16string(u"C:\\Windows\\Microsoft.NET\\Framework\\").append(version));
  std::error_code error;
  // The error_code overload makes a failed lookup answer false instead of throwing.
  return folder && std::filesystem::is_directory(*folder, error);
}

class MetaHost final : public ComObject<ICLRMetaHost> {
 public:
  MetaHost() : ComObject(IID_ICLRMetaHost) {}

  HRESULT STDMETHODCALLTYPE GetRuntime(LPCWSTR pwzVersion, REFIID riid, LPVOID* ppRuntime) override {
    if (ppRuntime == nullptr) return E_POINTER;
    *ppRuntime = nullptr;
    if (!RuntimeInstalled(WideView(pwzVersion))) return CLR_E_SHIM_RUNTIME;
    return HandOut(new RuntimeInfo(), riid, ppRuntime);
  }
};

}  // namespace

HRESULT CLRCreateInstance(REFCLSID clsid, REFIID riid, LPVOID* ppInterface) {
  if (ppInterface == nullptr) return E_POINTER;
  *ppInterface = nullptr;
  if (!IsEqualCLSID(clsid, CLSID_CLRMetaHost)) return CLASS_E_CLASSNOTAVAILABLE;
  return HandOut(new MetaHost(), riid, ppInterface);
}

std::vector<HostedCall> HostedCalls() {
  // The copy is made under the lock, so the caller can read it while other threads record calls.
  std::lock_guard lock(g_callsMutex);
  return g_calls;
}

void ResetHostedCallsForTesting() {
  std::lock_guard lock(g_callsMutex);
  g_calls.clear();
}
