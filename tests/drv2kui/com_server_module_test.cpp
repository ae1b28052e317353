// The built UI plug-in modules as Unidrv's user interface sees them: loaded
// by file name, only their two COM exports visible, and their object's
// answers that need no property sheet.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "common/product.h"
#include "platform/unidrv/oemuni.h"
#include "platform/win/errors.h"
#include "platform/win/module.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "tests/support/dynamic_symbols.h"
#include "tests/support/throwing_unknown.h"
#include "tests/drv2kui/support/ui_builds.h"

namespace {

// Loads the plug-in module of the build given as the test parameter, once for each test, and asks
// its object the questions a host would ask. plugin_ is borrowed from host_: it comes from
// host_->Plugin() and is valid only until ReleasePlugin or the end of host_, so a test that drops
// either must not touch it again. The tests mix calls through the host with direct calls on the
// object, and one goes to the module's exports itself.
class UiComServer : public ::testing::TestWithParam<UiBuild> {
 protected:
  void SetUp() override {
    host_ = LoadUiPlugin(GetParam());
    ASSERT_NE(nullptr, host_);
    plugin_ = host_->Plugin();
  }

  ScopedMachineRoot root_;
  // Members are destroyed in reverse order, so the host goes while the simulated machine root
  // still exists.
  std::unique_ptr<UiPluginHost> host_;
  IPrintOemUI* plugin_ = nullptr;
};

TEST_P(UiComServer, ExportsExactlyTheTwoComEntryPoints) {
  // Comparing whole sets fails on an extra export as well as on a missing one.
  EXPECT_EQ((std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject"}),
            DefinedDynamicSymbols(UiPluginFile(GetParam())));
}

TEST_P(UiComServer, HostStartsThePluginAndUnloadsItOnlyWhenNothingLives) {
  // The object the host already holds counts as living, even before Start.
  EXPECT_EQ(S_FALSE, host_->CanUnloadNow());
  DWORD signature = 0;
  ASSERT_EQ(S_OK, host_->Start(&signature));
  EXPECT_EQ(0x4D534654u, signature);
  // Start publishes the host's services and the plug-in keeps one reference. The count must still
  // be 1 after the second publication, or the release below would not bring it to 0.
  EXPECT_EQ(1, host_->Services().References());
  // A second publication keeps the first.
  EXPECT_EQ(S_OK, plugin_->PublishDriverInterface(static_cast<IPrintOemDriverUI*>(&host_->Services())));
  EXPECT_EQ(1, host_->Services().References());

  OEMDMPARAM param{};
  param.cbSize = sizeof param;
  EXPECT_EQ(S_OK, plugin_->DevMode(OEMDM_SIZE, &param));
  EXPECT_EQ(2392u, param.cbBufSize);

  // From here plugin_ no longer points to a usable object; only the host's own methods are called.
  host_->ReleasePlugin();
  EXPECT_EQ(0, host_->Services().References());
  EXPECT_EQ(S_OK, host_->CanUnloadNow());
}

// What is thrown under a method ends in the module: the host gets a
// failing HRESULT that says whether memory ran out.
TEST_P(UiComServer, WhatIsThrownUnderAMethodEndsInItAsItsFailure) {
  ExpectPublishingToAThrowingHostToFail(plugin_);
}

TEST_P(UiComServer, ClassFactoryLocksKeepTheModuleLoaded) {
  // The test takes a module handle of its own, so the exports fetched below stay callable after
  // host_ is reset and until FreeLibrary.
  HMODULE module = LoadLibraryW(HostPathToWindows(std::filesystem::absolute(UiPluginFile(GetParam()))).c_str());
  ASSERT_NE(nullptr, module);
  auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
  auto canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module, "DllCanUnloadNow"));
  // With the fixture's object gone, the S_FALSE answers below can come only from the factory or
  // the server lock.
  host_.reset();

  void* none = &none;
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, getClassObject(CLSID_OEMRENDER, IID_IClassFactory, &none));
  EXPECT_EQ(S_OK, canUnloadNow());

  IClassFactory* factory = nullptr;
  ASSERT_EQ(S_OK, getClassObject(CLSID_OEMUI, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
  EXPECT_EQ(S_FALSE, canUnloadNow());
  EXPECT_EQ(S_OK, factory->LockServer(TRUE));
  // A count of 0 means the factory itself is gone, so the next S_FALSE is due to the lock alone.
  EXPECT_EQ(0u, factory->Release());
  EXPECT_EQ(S_FALSE, canUnloadNow());
  // Any outer object is refused before it is used.
  auto* outer = reinterpret_cast<IUnknown*>(&factory);
  void* object = nullptr;
  ASSERT_EQ(S_OK, getClassObject(CLSID_OEMUI, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
  EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(outer, IID_IPrintOemUI, &object));
  // The lock ends while the second factory is still held; its Release removes the last thing that
  // keeps the module loaded.
  EXPECT_EQ(S_OK, factory->LockServer(FALSE));
  factory->Release();
  EXPECT_EQ(S_OK, canUnloadNow());
  FreeLibrary(module);
}

TEST_P(UiComServer, QueryInterfaceServesTheUiInterfaceOnly) {
  struct Case {
    const IID* iid;
    HRESULT hr;
  };
  const Case cases[] = {{&IID_IUnknown, S_OK}, {&IID_IPrintOemUI, S_OK}, {&IID_IPrintOemUni, E_NOINTERFACE},
                        {&IID_IClassFactory, E_NOINTERFACE}};
  for (const Case& c : cases) {
    // Starting from a non-null pointer proves that a refused interface sets the output to null,
    // not that it was null all along.
    void* object = &object;
    EXPECT_EQ(c.hr, plugin_->QueryInterface(*c.iid, &object));
    if (c.hr == S_OK) {
      EXPECT_EQ(static_cast<void*>(plugin_), object);
      // A successful QueryInterface added a reference, which has to be given back or the object
      // would outlive the host's release.
      plugin_->Release();
    } else {
      EXPECT_EQ(nullptr, object);
    }
  }
}

TEST_P(UiComServer, GetInfoAnswersSignatureAndVersionAndRefusesPublisherInfo) {
  struct Case {
    DWORD mode;
    DWORD bufferSize;
    bool withNeeded;
    HRESULT hr;
    DWORD needed;
    DWORD lastError;
    DWORD value;
  };
  // The size check comes before the refusal: publisher info with 2 bytes reports 4 needed and
  // ERROR_INSUFFICIENT_BUFFER, with 4 bytes it reports 0 and ERROR_NOT_SUPPORTED. An 8-byte buffer
  // still reports 4, the size of the answer.
  const Case cases[] = {
      {OEMGI_GETSIGNATURE, 4, true, S_OK, 4, 0, 0x4D534654},
      {OEMGI_GETVERSION, 8, true, S_OK, 4, 0, 1},
      {OEMGI_GETSIGNATURE, 3, true, E_FAIL, 4, ERROR_INSUFFICIENT_BUFFER, 0},
      {OEMGI_GETPUBLISHERINFO, 4, true, E_FAIL, 0, ERROR_NOT_SUPPORTED, 0},
      {OEMGI_GETPUBLISHERINFO, 2, true, E_FAIL, 4, ERROR_INSUFFICIENT_BUFFER, 0},
      {OEMGI_GETINTERFACEVERSION, 4, true, E_FAIL, 99, ERROR_INVALID_PARAMETER, 0},
      {5, 4, true, E_FAIL, 99, ERROR_INVALID_PARAMETER, 0},
      {OEMGI_GETSIGNATURE, 4, false, E_FAIL, 99, ERROR_INVALID_PARAMETER, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " buffer " << c.bufferSize);
    BYTE buffer[8] = {};
    // 99 is no answer's size, so a row that expects it shows that the count was left unwritten.
    DWORD needed = 99;
    SetLastError(0);
    EXPECT_EQ(c.hr, plugin_->GetInfo(c.mode, buffer, c.bufferSize, c.withNeeded ? &needed : nullptr));
    EXPECT_EQ(c.needed, needed);
    EXPECT_EQ(c.lastError, GetLastError());
    DWORD value = 0;
    std::memcpy(&value, buffer, sizeof value);
    EXPECT_EQ(c.value, value);
  }
}

TEST_P(UiComServer, ColorProfileNeedsThirtyTwoBytes) {
  BYTE buffer[40];
  // The fill shows how far a call writes: nothing at size 31, exactly 32 bytes at size 32.
  std::memset(buffer, 0xAA, sizeof buffer);
  ULONG size = 31;
  FLONG flags = 0;
  SetLastError(0);
  EXPECT_EQ(E_FAIL, plugin_->QueryColorProfile(nullptr, nullptr, nullptr, nullptr, 0, buffer, &size, &flags));
  EXPECT_EQ(32u, size);
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  EXPECT_EQ(0xAA, buffer[0]);

  size = 32;
  EXPECT_EQ(S_OK, plugin_->QueryColorProfile(nullptr, nullptr, nullptr, nullptr, 0, buffer, &size, &flags));
  EXPECT_EQ(32u, size);
  EXPECT_EQ(2u, flags);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)), u"OEMPROFILE.icm");
  // The name's 14 characters and its terminator take 30 bytes, so a zero in byte 31 shows that the
  // whole 32-byte block is written, and byte 32 that nothing goes beyond it.
  EXPECT_EQ(0, buffer[31]);
  EXPECT_EQ(0xAA, buffer[32]);

  // size still holds 32, so this failure comes from the query mode 1 and not from the buffer.
  EXPECT_EQ(E_FAIL, plugin_->QueryColorProfile(nullptr, nullptr, nullptr, nullptr, 1, buffer, &size, &flags));
}

TEST_P(UiComServer, OperationsWithoutWorkOfTheirOwnAreNotImplemented) {
  // Null arguments throughout: these methods have to answer without looking at what they are
  // given.
  EXPECT_EQ(E_NOTIMPL, plugin_->DevQueryPrintEx(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(E_NOTIMPL, plugin_->DeviceCapabilities(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr));
  EXPECT_EQ(E_NOTIMPL, plugin_->UpgradePrinter(0, nullptr));
  EXPECT_EQ(E_NOTIMPL, plugin_->PrinterEvent(nullptr, 0, 0, 0));
  EXPECT_EQ(E_NOTIMPL, plugin_->DriverEvent(0, 0, nullptr, 0));
  EXPECT_EQ(E_NOTIMPL, plugin_->FontInstallerDlgProc(nullptr, 0, 0, 0));
  EXPECT_EQ(E_NOTIMPL, plugin_->UpdateExternalFonts(nullptr, nullptr, nullptr));
  // The printer sheet gets no items; an unknown mode is refused.
  OEMCUIPPARAM param{};
  EXPECT_EQ(E_NOTIMPL, plugin_->CommonUIProp(OEMCUIP_PRNPROP, &param));
  SetLastError(0);
  EXPECT_EQ(E_FAIL, plugin_->CommonUIProp(3, &param));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

// The suffix depends on the order of the values: index 0 is the USB build.
INSTANTIATE_TEST_SUITE_P(BothBuilds, UiComServer, ::testing::Values(kUsbUiBuild, kNetworkUiBuild),
                         [](const auto& info) { return info.index == 0 ? "Usb" : "Network"; });

}  // namespace
