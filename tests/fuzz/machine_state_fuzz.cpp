// The installer-side state files of the machine, which a person may edit:
// the registry, the services, the running programs, the command log and a
// shell link. The input is written as each of them and read; a state read
// once and written again reads back the same, and the registry's file keeps
// what it was not asked to change.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/win/process/sim/machine_programs.h"
#include "platform/win/registry/registry.h"
#include "platform/win/registry/sim/registry_sim.h"
#include "platform/win/services/services.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/shell/sim/shell_sim.h"
#include "platform/win/sim/machine.h"
#include "tests/fuzz/machine_input.h"

namespace {

constexpr char16_t kRegistry[] = u"C:\\Windows\\System32\\config\\registry.txt";
constexpr char16_t kServices[] = u"C:\\Windows\\System32\\config\\services.txt";
constexpr char16_t kProcesses[] = u"C:\\Windows\\System32\\config\\processes.txt";
constexpr char16_t kCommands[] = u"C:\\Windows\\Logs\\commands.log";
constexpr char16_t kLink[] = u"C:\\Windows\\link.lnk";

void Write(const char16_t* file, const uint8_t* data, size_t size) {
  WriteInputFile(*MapWindowsPath(std::u16string_view(file)), data, size);
}

// The registry's kept-fields rule: a file that reads is written back byte for
// byte when nothing changed, and after a change reads back as changed. False
// for a file the store refuses.
bool CheckRegistryRewrites(std::string_view text) {
  const RegistryRead read = ReadRegistryText(text);
  if (read.unreadable) return false;
  if (RegistryTextAfter(text, read.root, read.root) != text) abort();
  RegistryKey changed = read.root;
  RegistryKey* machine = FindRegistryKey(changed, u"HKEY_LOCAL_MACHINE");
  if (!machine->subkeys.empty()) {
    RegistryKey& first = machine->subkeys.front();
    first.values.push_back({u"Fuzz", REG_DWORD, {1, 2, 3, 4}});
    if (!first.subkeys.empty()) first.subkeys.erase(first.subkeys.begin());
    if (first.values.size() > 1) first.values.erase(first.values.begin());
  }
  MakeRegistryKey(changed, u"HKEY_CURRENT_USER\\Fuzz\\Empty");
  const std::string after = RegistryTextAfter(text, read.root, changed);
  const RegistryRead reread = ReadRegistryText(after);
  if (reread.unreadable || RegistryToText(reread.root) != RegistryToText(changed)) abort();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseFuzzMachine();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The store refuses what does not read: the registry's calls would end the run.
  if (CheckRegistryRewrites(text)) {
    Write(kRegistry, data, size);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_READ, &key) == ERROR_SUCCESS) {
      WCHAR name[MAX_PATH];
      DWORD length = MAX_PATH;
      RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
      RegCloseKey(key);
    }
  }

  const std::string services = ServicesToText(ServicesFromText(text));
  if (ServicesToText(ServicesFromText(services)) != services) abort();
  Write(kServices, data, size);
  LoadServices();

  Write(kProcesses, data, size);
  RunningProcesses();
  MachineProgramOutcome(u"taskkill");
  Write(kCommands, data, size);
  CommandLog();
  Write(kLink, data, size);
  ReadShellLink(kLink);
  return 0;
}
