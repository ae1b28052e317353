/*
 * Stands in for a loaded kernel32: a module name resolves to a handle, and an export name to a
 * function from a fixed table unless that name has been hidden. The handle is only an address to
 * compare, and SystemExport takes no module, so telling modules apart is left to IsSystemModule.
 */
#include "platform/win/sim/system_exports.h"

#include "platform/win/errors.h"
#include "platform/win/native_system_info.h"
#include "platform/win/sim/process_view.h"
#include "platform/win/strings.h"
#include "platform/win/sysinfo.h"

#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace {

char g_kernel32;  // its address is the module's handle

struct Export {
  const char* name;
  FARPROC function;
};

const Export kExports[] = {
    {"GetNativeSystemInfo", reinterpret_cast<FARPROC>(&GetNativeSystemInfo)},
    {"GetSystemInfo", reinterpret_cast<FARPROC>(&GetSystemInfo)},
    {"IsWow64Process", reinterpret_cast<FARPROC>(&IsWow64Process)},
    {"GetVersionExW", reinterpret_cast<FARPROC>(&GetVersionExW)},
};

struct Hidden {
  std::mutex mutex;
  std::set<std::string> names;
};

// Built on first use, so it is ready even for code that runs during static initialisation.
Hidden& HiddenExports() {
  static Hidden hidden;
  return hidden;
}

}  // namespace

HMODULE SystemModule(std::u16string_view name) {
  // Either kind of slash ends the directory part: C:\Windows\kernel32.dll is compared as
  // kernel32.dll.
  if (const size_t slash = name.find_last_of(u"\\/"); slash != std::u16string_view::npos) name.remove_prefix(slash + 1);
  const bool kernel32 = EqualsNoCase(name, u"kernel32") || EqualsNoCase(name, u"kernel32.dll");
  return kernel32 ? reinterpret_cast<HMODULE>(&g_kernel32) : nullptr;
}

bool IsSystemModule(HMODULE module) { return module == reinterpret_cast<HMODULE>(&g_kernel32); }

FARPROC SystemExport(const char* name) {
  {
    // The lock covers only the set of hidden names; the table is constant and is searched after
    // its release. A hidden name fails with the same error as an unknown one.
    std::lock_guard lock(HiddenExports().mutex);
    if (HiddenExports().names.contains(name)) {
      SetLastError(ERROR_PROC_NOT_FOUND);
      return nullptr;
    }
  }
  for (const Export& e : kExports) {
    // Export names must match exactly, case included, unlike module names.
    if (std::strcmp(e.name, name) == 0) return e.function;
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

// Names are held in a set, not counted: one call with false undoes any number of earlier hides.
void HideSystemExport(const char* name, bool hidden) {
  std::lock_guard lock(HiddenExports().mutex);
  if (hidden) {
    HiddenExports().names.insert(name);
  } else {
    HiddenExports().names.erase(name);
  }
}
