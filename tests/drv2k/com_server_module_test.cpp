// The built plug-in module of each build as Unidrv sees it: loaded by file
// name, only its two COM exports visible, and driven through its object in
// the host's calling order.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drv2k/com/dllentry.h"
#include "platform/unidrv/sim/plugin_host.h"
#include "platform/win/errors.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "tests/support/dynamic_symbols.h"
#include "tests/support/tested_build.h"

namespace {

// Loads the plug-in module of the tested build by file name and checks it from outside: its
// dynamic symbols, one full life of its object, and two kinds of load that must fail. PluginFile
// gives the host path for reading symbols; PluginWindowsPath turns it into the Windows form that
// RenderPluginHost::Load takes. In the life test each step feeds the next: the private size from
// DevMode sizes the buffer, the filled buffer goes into the device object, and EnablePDEV's
// pointer goes back into it for the reset and the disables.
const std::string kPluginName = ForBuild<std::string>("D4710LW_DRV.dll", "D4710LWN_DRV.dll");

// D47_BIN_DIR, when set, wins over the folder compiled in, so one test program can check modules
// in another place.
std::filesystem::path PluginFile() {
  const char* bin = std::getenv("D47_BIN_DIR");
  return std::filesystem::path(bin != nullptr ? bin : D47_BUILD_BIN_DIR) / kPluginName;
}

// D47_BIN_DIR may be relative, so the path is made absolute before it is converted.
std::u16string PluginWindowsPath() { return HostPathToWindows(std::filesystem::absolute(PluginFile())); }

TEST(ComServerModule, ExportsExactlyTheTwoComEntryPoints) {
  // Comparing whole sets makes an extra export fail the test as surely as a missing one.
  EXPECT_EQ((std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject"}), DefinedDynamicSymbols(PluginFile()));
}

TEST(ComServerModule, HostStartsDrivesAndReleasesThePlugin) {
  ScopedMachineRoot root;
  std::string error;
  auto host = RenderPluginHost::Load(PluginWindowsPath(), CLSID_OEMRENDER, &error);
  ASSERT_NE(nullptr, host) << error;
  // Load alone already keeps the module in use, before Start is called.
  EXPECT_EQ(S_FALSE, host->CanUnloadNow());

  PluginIdentity identity;
  ASSERT_EQ(S_OK, host->Start(&identity));
  EXPECT_EQ(0x4D534654u, identity.signature);
  EXPECT_EQ(1u, identity.version);
  // The comparison includes the order. A name listed here may still belong to a method that
  // answers E_NOTIMPL, as DriverDMS does.
  const std::vector<std::string> implemented = {
      "GetInfo",         "DevMode",         "EnableDriver",       "DisableDriver",     "EnablePDEV",
      "DisablePDEV",     "ResetPDEV",       "DriverDMS",          "CommandCallback",   "ImageProcessing",
      "FilterGraphics",  "Compression",     "HalftonePattern",    "MemoryUsage",       "TTYGetInfo",
      "DownloadFontHeader", "DownloadCharGlyph", "TTDownloadMethod", "OutputCharStr", "SendFontCmd",
      "TextOutAsBitmap",
  };
  EXPECT_EQ(implemented, identity.implementedMethods);
  // Start has given the plug-in the host's services; this one reference lasts until DisableDriver
  // below.
  EXPECT_EQ(1, host->Services().References());

  IPrintOemUni* plugin = host->Plugin();

  // DevMode: the size of the private part.
  OEMDMPARAM param{};
  param.cbSize = sizeof param;
  EXPECT_EQ(S_OK, plugin->DevMode(OEMDM_SIZE, &param));
  EXPECT_EQ(2392u, param.cbBufSize);

  DRVENABLEDATA ours{};
  EXPECT_EQ(S_OK, plugin->EnableDriver(0x20000, sizeof ours, &ours));
  EXPECT_EQ(29u, ours.c);

  // A device with Unidrv's table, capabilities and a private part.
  std::vector<BYTE> privatePart(2392);
  // The second DevMode call reuses param with cbSize still set, and now adds the buffers to fill.
  param.pOEMDMOut = privatePart.data();
  param.cbBufSize = static_cast<DWORD>(privatePart.size());
  DEVMODEW publicDM{};
  publicDM.dmColor = 1;
  param.pPublicDMOut = &publicDM;
  EXPECT_EQ(S_OK, plugin->DevMode(OEMDM_DEFAULT, &param));

  DEVOBJ devobj{};
  devobj.dwSize = sizeof devobj;
  devobj.pPublicDM = &publicDM;
  devobj.pOEMDM = privatePart.data();
  GDIINFO gdi{};
  gdi.ulHorzRes = 4960;
  gdi.ulVertRes = 7016;
  DRVENABLEDATA unidrv{0x20000, 0, nullptr};
  PDEVOEM pdevOEM = nullptr;
  ASSERT_EQ(S_OK, plugin->EnablePDEV(&devobj, nullptr, 0, nullptr, sizeof gdi, &gdi, 0, nullptr, &unidrv, &pdevOEM));
  ASSERT_NE(nullptr, pdevOEM);
  // The later calls get the device's own data through this field, so it must be set before
  // ResetPDEV and DisablePDEV.
  devobj.pdevOEM = pdevOEM;
  // gdi began zeroed, so EnablePDEV wrote the 24, even though dmColor 1 asks for monochrome.
  EXPECT_EQ(24u, gdi.cBitsPixel);

  DEVOBJ resetTo = devobj;
  EXPECT_EQ(S_OK, plugin->ResetPDEV(&devobj, &resetTo));

  EXPECT_EQ(S_OK, plugin->DisablePDEV(&devobj));
  EXPECT_EQ(S_OK, plugin->DisableDriver());
  EXPECT_EQ(0, host->Services().References());
  // Dropping the host's services does not end the plug-in object, which still holds the module
  // until ReleasePlugin.
  EXPECT_EQ(S_FALSE, host->CanUnloadNow());

  host->ReleasePlugin();
  EXPECT_EQ(S_OK, host->CanUnloadNow());
}

TEST(ComServerModule, MissingModuleOrForeignClassIsReported) {
  std::string error;
  EXPECT_EQ(nullptr, RenderPluginHost::Load(PluginWindowsPath() + u".absent", CLSID_OEMRENDER, &error));
  EXPECT_NE(std::string::npos, error.find(kPluginName + ".absent (error 126)"));

  // A library that is no COM server.
  std::u16string platformLibrary =
      HostPathToWindows(std::filesystem::absolute(PluginFile().parent_path() / "libplatform_win.so"));
  EXPECT_EQ(nullptr, RenderPluginHost::Load(platformLibrary, CLSID_OEMRENDER, &error));
  EXPECT_NE(std::string::npos, error.find("is not an in-process COM server")) << error;

  const CLSID foreign = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  EXPECT_EQ(nullptr, RenderPluginHost::Load(PluginWindowsPath(), foreign, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
