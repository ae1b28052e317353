/*
 * Sets up a bridge library for a test: copies it into the test's folder, loads the copy and fills
 * the table of function pointers from its exports. The handle is kept for TearDown to close, after
 * which the pointers must not be called.
 */
#include "tests/status/support/bridge_folder.h"

#include "tests/status/support/built_files.h"

#include <dlfcn.h>

namespace {

// F is deduced from the table's field, so the looked-up address takes exactly the signature
// declared there.
template <typename F>
void Bind(void* library, const char* name, F*& entry) {
  entry = reinterpret_cast<F*>(dlsym(library, name));
  ASSERT_NE(entry, nullptr) << name;
}

}  // namespace

void BridgeFolder::Open(const std::string& component) {
  const auto path = PlaceBuiltFile("D4710LW_STATUS.dll", folder, "D4710LW_STATUS.dll");
  // Whatever built file is chosen, it gets the one name under which the bridge finds its
  // component.
  if (!component.empty()) PlaceBuiltFile(component, folder, "D4710LW_SNMP_STATUS.dll");
  library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  Bind(library, "MFCCreateTCPIPPort", bridge.MFCCreateTCPIPPort);
  Bind(library, "change_device_ip", bridge.change_device_ip);
  Bind(library, "check8260online", bridge.check8260online);
  Bind(library, "check_online_device", bridge.check_online_device);
  Bind(library, "getUSBPortStr", bridge.getUSBPortStr);
  Bind(library, "get_net_printer_ips", bridge.get_net_printer_ips);
  Bind(library, "get_online_device", bridge.get_online_device);
  Bind(library, "get_snmp_status", bridge.get_snmp_status);
  Bind(library, "mdns_narv", bridge.mdns_narv);
  Bind(library, "registerPCto8260", bridge.registerPCto8260);
  Bind(library, "registerPCtoMFP", bridge.registerPCtoMFP);
}

void BridgeFolder::TearDown() {
  if (library != nullptr) dlclose(library);
}
