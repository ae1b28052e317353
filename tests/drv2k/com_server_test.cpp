// The render plug-in's COM server in process: the class factory, the plug-in
// object's answers, and the counts that decide when the module may unload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drv2k/com/dllentry.h"
#include "drv2k/com/oem_uni.h"
#include "platform/unidrv/sim/plugin_host.h"
#include "platform/win/debug.h"
#include "platform/win/errors.h"
#include "platform/win/sim/debug_capture.h"
#include "tests/support/throwing_unknown.h"

namespace {

IClassFactory* GetFactory() {
  IClassFactory* factory = nullptr;
  EXPECT_EQ(S_OK, DllGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
  return factory;
}

// The caller owns the one reference returned and still owns the factory. The plug-in does not need
// the factory afterwards, so callers may release that first.
IPrintOemUni* CreatePlugin(IClassFactory* factory) {
  IPrintOemUni* plugin = nullptr;
  EXPECT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IPrintOemUni, reinterpret_cast<void**>(&plugin)));
  return plugin;
}

// A host object that counts the references a plug-in keeps on it.
class CountingServices {
 public:
  HostDriverServices services;
  // Hands out the pointer without adding a reference, so References() counts just what the plug-in
  // took: 0 before publishing, 1 while held.
  IUnknown* unknown() { return static_cast<IPrintOemDriverUni*>(&services); }
};

// An object that answers only IUnknown, as a host without driver services.
class BareUnknown final : public IUnknown {
 public:
  // Clears the result before the test of the interface, so a refused caller gets null and not an
  // old pointer.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown)) return E_NOINTERFACE;
    *ppv = this;
    return S_OK;
  }
  // The object lives on the test's stack and is never deleted through its count, so a fixed answer
  // is enough.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

TEST(ComServer, CountsKeepTheModuleLoadedUntilTheLastReleaseAndUnlock) {
  // An assertion, because the exact counts below mean nothing if something is still held at the
  // start.
  ASSERT_EQ(S_OK, DllCanUnloadNow());

  IClassFactory* factory = GetFactory();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(S_FALSE, DllCanUnloadNow());

  IPrintOemUni* plugin = CreatePlugin(factory);
  ASSERT_NE(plugin, nullptr);
  // One for the factory and one for the plug-in.
  EXPECT_EQ(2, g_cComponents);

  // The lock belongs to the module and not to this factory: it outlives the release on the next
  // line and is undone further down through a different factory.
  EXPECT_EQ(S_OK, factory->LockServer(TRUE));
  EXPECT_EQ(0u, factory->Release());  // the caller held the only reference
  EXPECT_EQ(1, g_cComponents);

  // The plug-in starts with the creator's reference, so the count runs 1, 2, 1, 0, and the last
  // release takes the component count from 1 to 0.
  EXPECT_EQ(2u, plugin->AddRef());
  EXPECT_EQ(1u, plugin->Release());
  EXPECT_EQ(0u, plugin->Release());
  EXPECT_EQ(0, g_cComponents);
  EXPECT_EQ(S_FALSE, DllCanUnloadNow());  // still locked

  // A locked module with no components left still serves a new factory, which is the way to reach
  // LockServer again.
  IClassFactory* again = GetFactory();
  EXPECT_EQ(S_OK, again->LockServer(FALSE));
  again->Release();
  EXPECT_EQ(S_OK, DllCanUnloadNow());
}

TEST(ComServer, ServesOnlyItsClassAndTheFactoryInterfaces) {
  const CLSID other = {0x6D6ABF27, 0x9F38, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
  void* object = nullptr;
  // An unknown class is refused with the result null and no factory left behind in the count.
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, DllGetClassObject(other, IID_IClassFactory, &object));
  EXPECT_EQ(nullptr, object);
  EXPECT_EQ(0, g_cComponents);

  // A factory asked for an interface it does not serve is gone again at once.
  EXPECT_EQ(E_NOINTERFACE, DllGetClassObject(CLSID_OEMRENDER, IID_IPrintOemUni, &object));
  EXPECT_EQ(nullptr, object);
  EXPECT_EQ(0, g_cComponents);

  IClassFactory* factory = GetFactory();
  IUnknown* unknown = nullptr;
  EXPECT_EQ(S_OK, DllGetClassObject(CLSID_OEMRENDER, IID_IUnknown, reinterpret_cast<void**>(&unknown)));
  // Any non-null outer object asks for aggregation, so a second factory pointer serves as one
  // here.
  EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(unknown, IID_IPrintOemUni, &object));
  // The plug-in does not serve IClassFactory. Whatever was made to answer the request must be gone
  // again, or the unload check at the end of this test would fail.
  EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, IID_IClassFactory, &object));
  EXPECT_EQ(nullptr, object);
  unknown->Release();
  factory->Release();
  EXPECT_EQ(S_OK, DllCanUnloadNow());
}

TEST(ComServer, RefusedInterfaceIsNamedInBracedUpperCaseText) {
  IClassFactory* factory = GetFactory();
  IPrintOemUni* plugin = CreatePlugin(factory);
  factory->Release();

  // Capture starts after the factory and plug-in are made, so their creation cannot add lines to
  // the two expected below.
  DebugCapture capture;
  // A non-null start value proves that the refused query itself writes the null.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(E_NOINTERFACE, plugin->QueryInterface(IID_IPrintOemDriverUni, &object));
  EXPECT_EQ(nullptr, object);
  IUnknown* unknown = nullptr;
  EXPECT_EQ(S_OK, plugin->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)));
  // COM tells objects apart by their IUnknown pointer, so the query must give back the plug-in's
  // own.
  EXPECT_EQ(static_cast<IUnknown*>(plugin), unknown);
  unknown->Release();
  plugin->Release();

  std::vector<std::string> lines = capture.Lines();
  // The plug-in's releases fall within the capture too, so exactly two lines also means that they
  // trace nothing.
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("OEMUNI:  IOemUni::QueryInterface {D67EBBF1-78BF-11D1-9480-00A0C90640B8} not supported.\r\n", lines[0]);
  EXPECT_EQ("OEMUNI:  IOemUni::QueryInterface IUnknown.\r\n", lines[1]);
}

// Gives each test a fresh plug-in holding one reference, with its factory already released. A test
// must return every extra reference it takes, since TearDown expects its own release to be the
// last. A test that ends the object itself sets plugin to null so that it is not released twice.
class PluginObject : public ::testing::Test {
 protected:
  void SetUp() override {
    IClassFactory* factory = GetFactory();
    plugin = CreatePlugin(factory);
    factory->Release();
  }
  void TearDown() override {
    if (plugin != nullptr) {
      EXPECT_EQ(0u, plugin->Release());
    }
    // Also catches a component or server lock that outlives the plug-in.
    EXPECT_EQ(S_OK, DllCanUnloadNow());
  }
  IPrintOemUni* plugin = nullptr;
};

TEST_F(PluginObject, GetInfoAnswersSignatureAndVersionIntoFourBytes) {
  struct Case {
    DWORD mode;
    DWORD bufferSize;
    bool withNeeded;
    HRESULT result;
    DWORD needed;        // when withNeeded
    DWORD value;         // written on success
    DWORD lastError;     // 0: left as it was
  };
  // A short buffer still learns the size: the signature with 3 bytes fails, reports 4 needed,
  // writes nothing and sets ERROR_INSUFFICIENT_BUFFER. Publisher information fails even with 64
  // bytes, reports 8 and leaves the last error alone. An unknown mode, or no place for the needed
  // size, is an invalid parameter.
  const Case cases[] = {
      {OEMGI_GETSIGNATURE, 4, true, S_OK, 4, 0x4D534654, 0},
      {OEMGI_GETVERSION, 8, true, S_OK, 4, 1, 0},
      {OEMGI_GETSIGNATURE, 3, true, E_FAIL, 4, 0, ERROR_INSUFFICIENT_BUFFER},
      {OEMGI_GETVERSION, 0, true, E_FAIL, 4, 0, ERROR_INSUFFICIENT_BUFFER},
      {OEMGI_GETPUBLISHERINFO, 64, true, E_FAIL, 8, 0, 0},
      {OEMGI_GETPUBLISHERINFO, 0, true, E_FAIL, 8, 0, 0},
      {OEMGI_GETINTERFACEVERSION, 4, true, E_FAIL, 0, 0, ERROR_INVALID_PARAMETER},
      {7, 4, true, E_FAIL, 0, 0, ERROR_INVALID_PARAMETER},
      {OEMGI_GETSIGNATURE, 4, false, E_FAIL, 0, 0, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " size " << c.bufferSize);
    BYTE buffer[64] = {};
    DWORD needed = 0;
    // A marker that no case expects as an error: where lastError is 0, it must still be there
    // after the call.
    SetLastError(0xABCD);
    EXPECT_EQ(c.result, plugin->GetInfo(c.mode, buffer, c.bufferSize, c.withNeeded ? &needed : nullptr));
    EXPECT_EQ(c.needed, needed);
    EXPECT_EQ(c.lastError != 0 ? c.lastError : 0xABCDu, GetLastError());
    // Puts the bytes together lowest first. The top byte is widened to DWORD before the shift,
    // since shifting it as an int could reach the sign bit. Failing cases expect 0, which shows
    // that the zeroed buffer was not touched.
    DWORD value = buffer[0] | buffer[1] << 8 | buffer[2] << 16 | static_cast<DWORD>(buffer[3]) << 24;
    EXPECT_EQ(c.value, value);
  }

  // The signature bytes read 'MSFT' in memory order "TFSM".
  BYTE buffer[4] = {};
  DWORD needed = 0;
  ASSERT_EQ(S_OK, plugin->GetInfo(OEMGI_GETSIGNATURE, buffer, 4, &needed));
  // 0x4D534654 is stored lowest byte first as 54 46 53 4D, which are the letters T, F, S, M.
  EXPECT_EQ(std::string("TFSM"), std::string(reinterpret_cast<char*>(buffer), 4));

  // No buffer at all is an insufficient one.
  SetLastError(0);
  EXPECT_EQ(E_FAIL, plugin->GetInfo(OEMGI_GETVERSION, nullptr, 4, &needed));
  EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
}

TEST_F(PluginObject, ImplementedMethodsMatchExactlyAndCaseSensitively) {
  // The S_FALSE rows include near misses: a name in lower case, one with a trailing space and one
  // cut short. PublishDriverInterface and GetImplementedMethod can be called on the object, yet it
  // does not list them.
  const std::pair<const char*, HRESULT> cases[] = {
      {"CommandCallback", S_OK},     {"Compression", S_OK},      {"DevMode", S_OK},
      {"DisableDriver", S_OK},       {"DisablePDEV", S_OK},      {"DownloadCharGlyph", S_OK},
      {"DownloadFontHeader", S_OK},  {"DriverDMS", S_OK},        {"EnableDriver", S_OK},
      {"EnablePDEV", S_OK},          {"FilterGraphics", S_OK},   {"GetInfo", S_OK},
      {"HalftonePattern", S_OK},     {"ImageProcessing", S_OK},  {"MemoryUsage", S_OK},
      {"OutputCharStr", S_OK},       {"ResetPDEV", S_OK},        {"SendFontCmd", S_OK},
      {"TextOutAsBitmap", S_OK},     {"TTDownloadMethod", S_OK}, {"TTYGetInfo", S_OK},
      {"PublishDriverInterface", S_FALSE}, {"GetImplementedMethod", S_FALSE},
      {"disabledriver", S_FALSE},    {"DisableDriver ", S_FALSE}, {"Disable", S_FALSE},
      {"", S_FALSE},                 {"QueryInterface", S_FALSE},
  };
  for (const auto& [name, expected] : cases) {
    // The method takes a writable char pointer, so the literal is copied into a string first.
    std::string text = name;
    EXPECT_EQ(expected, plugin->GetImplementedMethod(text.data())) << '"' << name << '"';
  }
  // A null name is answered like an unknown one and not as an error.
  EXPECT_EQ(S_FALSE, plugin->GetImplementedMethod(nullptr));
}

TEST_F(PluginObject, DriverInterfaceIsHeldFromPublishUntilDisableDriver) {
  CountingServices first;
  CountingServices second;
  EXPECT_EQ(S_OK, plugin->PublishDriverInterface(first.unknown()));
  EXPECT_EQ(1, first.services.References());

  // A second host object is not taken while one is held.
  EXPECT_EQ(S_OK, plugin->PublishDriverInterface(second.unknown()));
  EXPECT_EQ(1, first.services.References());
  EXPECT_EQ(0, second.services.References());

  EXPECT_EQ(S_OK, plugin->DisableDriver());
  EXPECT_EQ(0, first.services.References());

  // After DisableDriver the next host object is taken; the object's end
  // releases it.
  EXPECT_EQ(S_OK, plugin->PublishDriverInterface(second.unknown()));
  EXPECT_EQ(1, second.services.References());
  EXPECT_EQ(0u, plugin->Release());
  // The release above ended the object, so TearDown must not touch it.
  plugin = nullptr;
  EXPECT_EQ(0, second.services.References());
}

TEST_F(PluginObject, HostWithoutDriverServicesIsRefused) {
  BareUnknown bare;
  // The plug-in needs the driver services interface, which this object answers with E_NOINTERFACE;
  // publishing turns that into E_FAIL.
  EXPECT_EQ(E_FAIL, plugin->PublishDriverInterface(&bare));
  EXPECT_EQ(E_FAIL, plugin->PublishDriverInterface(nullptr));
  CountingServices services;
  // The two refusals left nothing held, so a proper host object is still accepted.
  EXPECT_EQ(S_OK, plugin->PublishDriverInterface(services.unknown()));
  EXPECT_EQ(1, services.services.References());
  // services is destroyed when the test body ends, before TearDown releases the plug-in. Without
  // this call the plug-in would then release an object that no longer exists.
  EXPECT_EQ(S_OK, plugin->DisableDriver());
}

// What is thrown under a method ends in it: the host gets a failing
// HRESULT that says whether memory ran out, and the plug-in stays usable.
TEST_F(PluginObject, WhatIsThrownUnderAMethodEndsInItAsItsFailure) {
  ExpectPublishingToAThrowingHostToFail(plugin);
  CountingServices services;
  EXPECT_EQ(S_OK, plugin->PublishDriverInterface(services.unknown()));
  // As above, the reference must be dropped while services still exists.
  EXPECT_EQ(S_OK, plugin->DisableDriver());
}

TEST_F(PluginObject, OptionalMethodsDeclineWithOneTraceLineEach) {
  DEVOBJ devobj{};
  INT result = 77;
  DWORD dw = 0;
  // Covers the calls down to the comparison with expected, which checks their lines in calling
  // order.
  DebugCapture capture;
  EXPECT_EQ(E_NOTIMPL, plugin->DriverDMS(&devobj, nullptr, 0, &dw));
  EXPECT_EQ(E_NOTIMPL, plugin->Compression(&devobj, nullptr, nullptr, 0, 0, &result));
  EXPECT_EQ(E_NOTIMPL, plugin->HalftonePattern(&devobj, nullptr, 0, 0, 0, 0, nullptr, 0));
  EXPECT_EQ(E_NOTIMPL, plugin->MemoryUsage(&devobj, nullptr));
  EXPECT_EQ(E_NOTIMPL, plugin->TTYGetInfo(&devobj, 0, nullptr, 0, &dw));
  EXPECT_EQ(E_NOTIMPL, plugin->DownloadFontHeader(&devobj, nullptr, &dw));
  EXPECT_EQ(E_NOTIMPL, plugin->DownloadCharGlyph(&devobj, nullptr, 0, &dw, &dw));
  EXPECT_EQ(E_NOTIMPL, plugin->TTDownloadMethod(&devobj, nullptr, &dw));
  EXPECT_EQ(E_NOTIMPL, plugin->OutputCharStr(&devobj, nullptr, 0, 0, nullptr));
  EXPECT_EQ(E_NOTIMPL, plugin->SendFontCmd(&devobj, nullptr, nullptr));
  EXPECT_EQ(E_NOTIMPL, plugin->TextOutAsBitmap(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, 0));
  BYTE graphics[4] = {1, 2, 3, 4};
  // Unlike the methods before it, FilterGraphics reports success, but it leaves a trace line in
  // the same way.
  EXPECT_EQ(S_OK, plugin->FilterGraphics(&devobj, graphics, sizeof graphics));

  // The text is compared exactly, so the spelling in the FilterGraphics line has to match what the
  // plug-in writes.
  const std::vector<std::string> expected = {
      "OEMUNI:  IOemUni::DriverDMS() entry.\r\n",
      "OEMUNI:  IOemUni::Compression() entry.\r\n",
      "OEMUNI:  IOemUni::HalftonePattern() entry.\r\n",
      "OEMUNI:  IOemUni::MemoryUsage() entry.\r\n",
      "OEMUNI:  IOemUni::TTYGetInfo() entry.\r\n",
      "OEMUNI:  IOemUni::DownloadFontHeader() entry.\r\n",
      "OEMUNI:  IOemUni::DownloadCharGlyph() entry.\r\n",
      "OEMUNI:  IOemUni::TTDownloadMethod() entry.\r\n",
      "OEMUNI:  IOemUni::OutputCharStr() entry.\r\n",
      "OEMUNI:  IOemUni::SendFontCmd() entry.\r\n",
      "OEMUNI:  IOemUni::TextOutAsBitmap() entry.\r\n",
      "OEMUNI:  IOemUni::FilterGraphis() entry.\r\n",
  };
  EXPECT_EQ(expected, capture.Lines());

  // CommandCallback always answers 0; ImageProcessing leaves its result alone.
  result = 77;
  EXPECT_EQ(S_OK, plugin->CommandCallback(&devobj, 5, 0, nullptr, &result));
  EXPECT_EQ(0, result);
  BYTE marker = 0;
  // Points at a known byte, so an unchanged address afterwards shows that ImageProcessing stored
  // no pointer of its own.
  PBYTE processed = &marker;
  EXPECT_EQ(S_OK, plugin->ImageProcessing(&devobj, nullptr, nullptr, nullptr, 0, nullptr, &processed));
  EXPECT_EQ(&marker, processed);
}

}  // namespace
