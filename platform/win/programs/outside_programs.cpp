#include "platform/win/programs/sim/outside_programs.h"

#include "platform/win/programs/sim/driver_tools.h"

#include <string>
#include <vector>

#include "platform/win/process/sim/machine_programs.h"
#include "platform/win/process/sim/started_programs.h"
#include "platform/win/registry/registry.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

namespace {

constexpr DWORD kTaskkillNotFound = 128;
constexpr DWORD kMonitorFailed = 1;

// The .NET 4 redistributable: the runtime's registry value and folder.
DWORD InstallDotNet4(const StartedProcess&) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\.NETFramework\\policy\\v4.0", 0, nullptr, 0,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return 1603;  // the installer's fatal error
  }
  const std::u16string build = u"30319-30319";
  RegSetValueExW(key, u"30319", 0, REG_SZ, reinterpret_cast<const BYTE*>(build.c_str()),
                 static_cast<DWORD>((build.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
  return MapOrCreateWindowsFolder(u"C:\\Windows\\Microsoft.NET\\Framework\\v4.0.30319") ? 0 : 1603;
}

// taskkill /f /im NAME ends every process of that image.
DWORD KillByImage(const StartedProcess& start) {
  const auto words = SplitParameters(start.parameters);
  size_t ended = 0;
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    if (EqualsNoCase(words[i], u"/im")) ended += EndRunningProcessesNamed(words[i + 1]);
  }
  return ended > 0 ? 0 : kTaskkillNotFound;
}

// The status monitor stays running until something ends it; a second start
// finds the first instance and leaves it alone. A monitor the machine could
// not record as running ends at once with its failure code.
DWORD RunMonitor(const StartedProcess& start) {
  const std::u16string_view file = start.file;
  const std::u16string_view image = file.substr(file.find_last_of(u"\\/") + 1);
  for (const RunningProcess& running : RunningProcesses()) {
    if (EqualsNoCase(running.image, image)) return 0;
  }
  return AddRunningProcess(start.file) != 0 ? 0 : kMonitorFailed;
}

const bool kRegistered = [] {
  RegisterOutsidePrograms();
  return true;
}();

}  // namespace

void RegisterOutsidePrograms() {
  SetProgramModel(u"dotNetFx40_Full_x86_x64", {InstallDotNet4});
  SetProgramModel(u"taskkill", {KillByImage});
  RegisterDriverTools();
  SetProgramModel(u"D4710LW_monitor", {RunMonitor});
}
