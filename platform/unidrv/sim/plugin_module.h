// A plug-in module as Unidrv loads it: the library by file name, its two COM
// exports, and one object made through its class factory. Shared by the
// render host and the property-sheet host.
#pragma once

#include <memory>
#include <string>

#include "platform/win/com.h"
#include "platform/win/types.h"

class PluginModule {
 public:
  // Frees the library only when the module says it may be unloaded.
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  // Loads the module (a Windows path) and makes its object: DllGetClassObject
  // for the class, then CreateInstance for iid into *object. Null on failure
  // with the reason in *error; interfaceName names iid there.
  static std::unique_ptr<PluginModule> Load(const std::u16string& file, REFCLSID clsid, REFIID iid,
                                            const char* interfaceName, void** object, std::string* error);

  // The module's own DllCanUnloadNow.
  HRESULT CanUnloadNow() const;

 private:
  PluginModule() = default;

  HMODULE m_module = nullptr;
  LPFNCANUNLOADNOW m_canUnloadNow = nullptr;
};
