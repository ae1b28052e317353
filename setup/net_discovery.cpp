#include <string>

#include "platform/clr/host.h"
#include "platform/win/files.h"
#include "platform/win/folders.h"
#include "setup/install_paths.h"
#include "setup/model_profile.h"
#include "setup/net_devices.h"
#include "setup/print_driver.h"
#include "setup/released.h"

namespace {

// What the discovery needs beside it, copied in this order over any copy
// already in the data folder.
constexpr const char16_t* kDiscoveryFiles[] = {u"D4710LW_SNMP_STATUS.dll", u"SharpPcap.DLL", u"SnmpSharpNet.DLL",
                                               u"D4710LW_STATUS.DLL", kNetParamFileName};

// Runs the component's discovery in the hosted runtime, which is started
// and stopped within the call; every interface obtained is released on the
// way out, whichever step fails.
void RunDiscovery(const std::u16string& dataFolder) {
  // Declared so that they go as the runtime wants: the runtime information,
  // the host, then the meta host.
  Released<ICLRMetaHost> metaHost;
  Released<ICLRRuntimeHost> host;
  Released<ICLRRuntimeInfo> runtime;
  if (FAILED(CLRCreateInstance(CLSID_CLRMetaHost, IID_ICLRMetaHost, reinterpret_cast<LPVOID*>(&metaHost.p))) ||
      FAILED(metaHost.p->GetRuntime(u"v4.0.30319", IID_ICLRRuntimeInfo, reinterpret_cast<LPVOID*>(&runtime.p))) ||
      FAILED(runtime.p->GetInterface(CLSID_CLRRuntimeHost, IID_ICLRRuntimeHost, reinterpret_cast<LPVOID*>(&host.p))) ||
      FAILED(host.p->Start())) {
    return;
  }
  const std::u16string assembly = dataFolder + u"\\D4710LW_SNMP_STATUS.dll";
  const std::u16string argument = u"1_" + g_Profile.LocalPrinterName;
  DWORD found = 0;
  host.p->ExecuteInDefaultAppDomain(assembly.c_str(), u"NARV_SNMP_STATUS.SNMP_status", u"clr_narv", argument.c_str(),
                                    &found);
  host.p->Stop();
}

}  // namespace

void CPrintDriver::DiscoverNetworkPrinters() {
  WCHAR source[MAX_PATH] = {};
  WCHAR target[MAX_PATH] = {};
  if (GetInstallDirs(source, target) != 0) return;
  const std::u16string dataFolder = MakeDataFolder();
  for (const char16_t* file : kDiscoveryFiles) {
    const std::u16string from = std::u16string(source) + u"\\print\\net\\" + file;
    const std::u16string to = dataFolder + u"\\" + file;
    CopyFileW(from.c_str(), to.c_str(), FALSE);
  }
  RunDiscovery(dataFolder);
}
