/*
 * Drives the hosting interfaces as a native host would: create the meta host, ask it for the
 * runtime, ask that for the runtime host, start it, then run a method by file, type and method
 * name. StartedHost walks that chain for the tests and gets through only after InstallRuntime has
 * made the runtime's folder. Each test has its own machine root, so a runtime installed in one is
 * absent from the next.
 */
#include "platform/clr/host.h"

#include "platform/clr/sim/hosted_calls.h"

#include "platform/win/errors.h"
#include "tests/platform/clr/support/installed_component.h"

#include <filesystem>

namespace {

constexpr char16_t kComponentPath[] = u"C:\\net\\D4710LW_SNMP_STATUS.dll";
constexpr char16_t kStatusType[] = u"NARV_SNMP_STATUS.SNMP_status";

class RuntimeHosting : public InstalledComponent {
 protected:
  // The simulated machine counts the runtime as installed once this versioned folder exists; no
  // file has to be in it.
  void InstallRuntime() const {
    std::filesystem::create_directories(root.path() / "C" / "Windows" / "Microsoft.NET" / "Framework" / "v4.0.30319");
  }

  // The host of the installed runtime v4.0.30319, started; null when any step fails.
  ICLRRuntimeHost* StartedHost() {
    ICLRMetaHost* metaHost = nullptr;
    ICLRRuntimeInfo* info = nullptr;
    ICLRRuntimeHost* host = nullptr;
    // The chain stops at the first failure, so each pointer is used only after the call that fills
    // it has succeeded; the rest stay null for the checks below.
    if (SUCCEEDED(CLRCreateInstance(CLSID_CLRMetaHost, IID_ICLRMetaHost, reinterpret_cast<LPVOID*>(&metaHost))) &&
        SUCCEEDED(metaHost->GetRuntime(u"v4.0.30319", IID_ICLRRuntimeInfo, reinterpret_cast<LPVOID*>(&info))) &&
        SUCCEEDED(info->GetInterface(CLSID_CLRRuntimeHost, IID_ICLRRuntimeHost, reinterpret_cast<LPVOID*>(&host)))) {
      host->Start();
    }
    // Only the host goes to the caller, who must release it; the two interfaces that led to it are
    // dropped here on success and failure alike.
    if (info != nullptr) info->Release();
    if (metaHost != nullptr) metaHost->Release();
    return host;
  }
};

TEST_F(RuntimeHosting, RunsTheComponentsHostingMethod) {
  InstallRuntime();
  ListPrinters("10.0.0.5 a\n10.0.0.6 b\n");
  ICLRRuntimeHost* host = StartedHost();
  ASSERT_NE(host, nullptr);

  DWORD result = 0;
  ResetHostedCallsForTesting();
  EXPECT_EQ(host->ExecuteInDefaultAppDomain(kComponentPath, kStatusType, u"clr_narv", u"1_VK D4710LW", &result), S_OK);
  // A method the class lacks is recorded as asked all the same.
  EXPECT_EQ(host->ExecuteInDefaultAppDomain(kComponentPath, kStatusType, u"missing", nullptr, &result),
            COR_E_MISSINGMETHOD);
  // The null argument of the second call is recorded as an empty string.
  EXPECT_EQ(HostedCalls(), (std::vector<HostedCall>{{kComponentPath, kStatusType, u"clr_narv", u"1_VK D4710LW"},
                                                    {kComponentPath, kStatusType, u"missing", u""}}));

  // Still the count from clr_narv: the failed call after it was given the same variable and left
  // it alone.
  EXPECT_EQ(result, 2u);
  EXPECT_EQ(ParamFileBytes(), "[mdns]\r\nnet_devices=a(10.0.0.5);b(10.0.0.6)\r\nnetdomain=local\r\n");
  EXPECT_EQ(host->Stop(), S_OK);
  host->Release();
}

TEST_F(RuntimeHosting, WithoutTheRuntimeInstalledThereIsNoRuntimeToHost) {
  ICLRMetaHost* metaHost = nullptr;
  ASSERT_EQ(CLRCreateInstance(CLSID_CLRMetaHost, IID_ICLRMetaHost, reinterpret_cast<LPVOID*>(&metaHost)), S_OK);
  // Starts as a non-null pointer, its own address, so the null check below proves that the failing
  // call cleared it.
  void* info = &info;
  EXPECT_EQ(metaHost->GetRuntime(u"v4.0.30319", IID_ICLRRuntimeInfo, &info), CLR_E_SHIM_RUNTIME);
  EXPECT_EQ(info, nullptr);
  metaHost->Release();

  InstallRuntime();
  ICLRRuntimeHost* host = StartedHost();
  ASSERT_NE(host, nullptr) << "once installed";
  host->Release();
}

TEST_F(RuntimeHosting, ReportsWhatKeepsAMethodFromRunning) {
  InstallRuntime();
  ICLRRuntimeHost* host = StartedHost();
  ASSERT_NE(host, nullptr);
  struct Case {
    const char16_t* path;
    const char16_t* type;
    const char16_t* method;
    HRESULT result;
  };
  const Case cases[] = {
      {u"C:\\net\\missing.dll", kStatusType, u"clr_narv", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
      {kComponentPath, u"NARV_SNMP_STATUS.Other", u"clr_narv", COR_E_TYPELOAD},
      {kComponentPath, kStatusType, u"no_such_method", COR_E_MISSINGMETHOD},
      // Not of the hosting shape.
      {kComponentPath, kStatusType, u"mDNS_narv", COR_E_MISSINGMETHOD},
  };
  for (const Case& c : cases) {
    // A failed call must leave the caller's result alone, which the preset 77 shows.
    DWORD result = 77;
    EXPECT_EQ(host->ExecuteInDefaultAppDomain(c.path, c.type, c.method, u"", &result), c.result);
    EXPECT_EQ(result, 77u);
  }

  // A folder where the parameter file should be: the method raises.
  std::filesystem::create_directories(folder / "D4710LW_NET_Param.ini" / "x");
  EXPECT_EQ(host->ExecuteInDefaultAppDomain(kComponentPath, kStatusType, u"clr_narv", u"", nullptr), COR_E_EXCEPTION);

  host->Stop();
  // The folder still blocks the parameter file, so a method that ran would give COR_E_EXCEPTION
  // again; this different code shows that the stopped host did not run it.
  EXPECT_EQ(host->ExecuteInDefaultAppDomain(kComponentPath, kStatusType, u"clr_narv", u"", nullptr),
            HOST_E_CLRNOTAVAILABLE);
  host->Release();
}

TEST_F(RuntimeHosting, HandsOutOnlyItsOwnClassesAndInterfaces) {
  InstallRuntime();
  void* out = &out;
  EXPECT_EQ(CLRCreateInstance(CLSID_CLRRuntimeHost, IID_ICLRMetaHost, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  out = &out;
  EXPECT_EQ(CLRCreateInstance(CLSID_CLRMetaHost, IID_ICLRRuntimeHost, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
