#include <iostream>

#include "platform/win/files.h"
#include "platform/win/module.h"
#include "platform/win/sim/clock.h"
#include "tools/driver-setup/driver_setup_command.h"
#include "tools/guarded_main.h"

int main(int argc, char** argv) {
  return RunGuarded("driver-setup", [&] {
    // The installer works from its own folder, and this front end runs on
    // the simulated clock: the driver objects' pauses take no real time.
    WCHAR path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::u16string folder(path, length < MAX_PATH ? length : 0);
    folder.resize(folder.find_last_of(u'\\') == std::u16string::npos ? 0 : folder.find_last_of(u'\\'));
    SetCurrentDirectoryW(folder.c_str());
    VirtualClock clock;
    return RunDriverSetupCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  });
}
