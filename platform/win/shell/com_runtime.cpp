/*
 * Counts COM initialisation per thread and creates objects from a process-wide table of class
 * factories. A class must be registered and the calling thread initialised before CoCreateInstance
 * can succeed. The table is guarded by a mutex; the counts are thread-local and need none.
 */
#include "platform/win/errors.h"
#include "platform/win/shell/com_runtime.h"
#include "platform/win/shell/sim/shell_sim.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct ThreadCom {
  int count = 0;
  DWORD model = 0;
};
thread_local ThreadCom t_com;

struct ComClass {
  CLSID clsid;
  std::function<IUnknown*()> create;
};

struct ComClasses {
  std::mutex mutex;
  std::vector<ComClass> classes;
};

// Built on first use, so classes can be registered while other globals are still being
// initialised.
ComClasses& Classes() {
  static ComClasses classes;
  return classes;
}

}  // namespace

HRESULT CoInitializeEx(LPVOID, DWORD model) {
  // Only the apartment bit decides the model; other flags are ignored.
  const DWORD wanted = model & COINIT_APARTMENTTHREADED;
  // A refused call is not counted, so it must not be paired with CoUninitialize. Once the count is
  // back at 0, either model may be chosen.
  if (t_com.count > 0 && t_com.model != wanted) return RPC_E_CHANGED_MODE;
  t_com.model = wanted;
  return t_com.count++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  if (t_com.count > 0) --t_com.count;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (t_com.count == 0) return CO_E_NOTINITIALIZED;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  // CLSCTX_ALL passes (0x17 & 0x3 = 0x3); CLSCTX_LOCAL_SERVER alone does not (0x4 & 0x3 = 0).
  if ((context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)) == 0) return REGDB_E_CLASSNOTREG;
  std::function<IUnknown*()> create;
  {
    std::lock_guard lock(Classes().mutex);
    const auto& classes = Classes().classes;
    const auto it = std::find_if(classes.begin(), classes.end(),
                                 [&](const ComClass& c) { return IsEqualCLSID(c.clsid, clsid); });
    if (it == classes.end()) return REGDB_E_CLASSNOTREG;
    // Copied so that the factory runs after the lock is released; one that registers or creates
    // classes itself would otherwise lock the same mutex twice.
    create = it->create;
  }
  IUnknown* made = create();
  if (made == nullptr) return E_OUTOFMEMORY;
  const HRESULT hr = made->QueryInterface(iid, object);
  // Gives up the factory's reference; on success the caller holds the one from QueryInterface.
  made->Release();
  return hr;
}

void RegisterComClass(const CLSID& clsid, std::function<IUnknown*()> create) {
  std::lock_guard lock(Classes().mutex);
  auto& classes = Classes().classes;
  // Registering a class id again replaces its factory.
  std::erase_if(classes, [&](const ComClass& c) { return IsEqualCLSID(c.clsid, clsid); });
  classes.push_back({clsid, std::move(create)});
}
