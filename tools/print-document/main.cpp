// print-document: plays the application, GDI, Unidrv and the spooler around
// the render plug-in. For now it identifies the plug-in (--identify).
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/win/machine.h"
#include "platform/win/module.h"
#include "tools/print-document/identify.h"

namespace {

constexpr char kUsage[] =
    "usage: print-document --identify [--plugin FILE]\n"
    "  --identify     load the render plug-in as the host does and print its\n"
    "                 signature, version and implemented methods\n"
    "  --plugin FILE  the plug-in to load (default: D4710LW_DRV.dll next to\n"
    "                 this program)\n";

// The plug-in beside this program, as a Windows path.
std::u16string DefaultPlugin() {
  WCHAR self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::u16string path = self;
  return path.substr(0, path.find_last_of(u'\\') + 1) + u"D4710LW_DRV.dll";
}

}  // namespace

int main(int argc, char** argv) {
  bool identify = false;
  std::u16string plugin = DefaultPlugin();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--identify") {
      identify = true;
    } else if (arg == "--plugin" && i + 1 < argc) {
      plugin = HostPathToWindows(std::filesystem::absolute(argv[++i]));
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "print-document: unexpected argument '" << arg << "'\n" << kUsage;
      return 2;
    }
  }
  if (!identify) {
    std::cerr << "print-document: printing a document is not available yet; use --identify\n" << kUsage;
    return 2;
  }
  return IdentifyPlugin(plugin, std::cout, std::cerr);
}
