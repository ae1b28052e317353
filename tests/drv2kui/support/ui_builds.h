// The two builds of the UI plug-in as a person sees them: the file Unidrv
// loads and the names each build uses, for tests that run one table of
// cases against both.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/unidrv/sim/ui_plugin_host.h"

struct UiBuild {
  const char* pluginFile;
  const char16_t* settingsFile;     // in the data folder
  const char16_t* englishTextFile;  // in the driver files' folder
  const char16_t* letterheadText;
};

inline constexpr UiBuild kUsbUiBuild = {"D4710LW_PUI.dll", u"D4710LW_SMD.DAT", u"D4710LW_RES_ENG.DAT",
                                        u"Quenmar T8830"};
inline constexpr UiBuild kNetworkUiBuild = {"D4710LWN_PUI.dll", u"D4710LWN_SMD.DAT", u"D4710LWN_RES_ENG.DAT",
                                            u"Quenmar D4710LW_NET MONITOR"};

// The built plug-in on the host's file system.
std::filesystem::path UiPluginFile(const UiBuild& build);
// Loads the built plug-in as the host does; fails the test when it cannot.
std::unique_ptr<UiPluginHost> LoadUiPlugin(const UiBuild& build);
