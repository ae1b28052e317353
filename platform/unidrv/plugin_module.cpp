/*
 * Makes a COM object from a DLL file without the registry: it loads the module, finds its two COM
 * exports, and has the class factory create the object. The result owns the module, while the
 * caller owns the object and should release it first, or the DLL may stay loaded. Each failure
 * leaves *object null and sets an error text.
 */
#include "platform/unidrv/sim/plugin_module.h"

#include "platform/win/errors.h"
#include "platform/win/module.h"
#include "platform/win/strings.h"

namespace {

template <class Fn>
Fn Export(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

}  // namespace

std::unique_ptr<PluginModule> PluginModule::Load(const std::u16string& file, REFCLSID clsid, REFIID iid,
                                                 const char* interfaceName, void** object, std::string* error) {
  *object = nullptr;
  // Owned from the start, so a failed return below goes through the destructor, which also deals
  // with the library.
  std::unique_ptr<PluginModule> module(new PluginModule);
  module->m_module = LoadLibraryW(file.c_str());
  if (module->m_module == nullptr) {
    *error = "cannot load " + Utf16ToUtf8(file) + " (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  auto getClassObject = Export<LPFNGETCLASSOBJECT>(module->m_module, "DllGetClassObject");
  module->m_canUnloadNow = Export<LPFNCANUNLOADNOW>(module->m_module, "DllCanUnloadNow");
  if (getClassObject == nullptr || module->m_canUnloadNow == nullptr) {
    *error = Utf16ToUtf8(file) + " is not an in-process COM server";
    return nullptr;
  }

  IClassFactory* factory = nullptr;
  HRESULT hr = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr) || factory == nullptr) {
    *error = "the module serves no class factory for the plug-in's class id";
    return nullptr;
  }
  hr = factory->CreateInstance(nullptr, iid, object);
  // Released before the result is checked, so both outcomes give the factory back.
  factory->Release();
  if (FAILED(hr) || *object == nullptr) {
    *object = nullptr;
    *error = std::string("the class factory made no ") + interfaceName + " object";
    return nullptr;
  }
  return module;
}

PluginModule::~PluginModule() {
  // A module that still has living objects stays loaded rather than pull
  // code from under them.
  if (m_module != nullptr && (m_canUnloadNow == nullptr || m_canUnloadNow() == S_OK)) FreeLibrary(m_module);
}

// Without the export the answer is S_FALSE, which means the module should stay.
HRESULT PluginModule::CanUnloadNow() const { return m_canUnloadNow != nullptr ? m_canUnloadNow() : S_FALSE; }
