/*
 * Finds a build's plug-in file and loads it through the plug-in host; a failed load fails the test
 * yet still returns null.
 */
#include "ui_builds.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/product.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"

std::filesystem::path UiPluginFile(const UiBuild& build) {
  // D47_BIN_DIR, when set, wins over the compiled-in folder.
  const char* bin = std::getenv("D47_BIN_DIR");
  return std::filesystem::path(bin != nullptr ? bin : D47_BUILD_BIN_DIR) / build.pluginFile;
}

std::unique_ptr<UiPluginHost> LoadUiPlugin(const UiBuild& build) {
  std::string error;
  auto host = UiPluginHost::Load(HostPathToWindows(std::filesystem::absolute(UiPluginFile(build))), CLSID_OEMUI, &error);
  EXPECT_NE(nullptr, host) << error;
  return host;
}
