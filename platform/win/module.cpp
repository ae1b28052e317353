/*
 * Carries the Windows module calls out on the host's dlopen loader. A load goes from a name search
 * to dlopen and then into one mutex-guarded table of handles; symbol and file-name requests check
 * that table before a handle reaches the loader. A library that was already in memory and is
 * merely looked up enters the same table without a load to give back. Freeing undoes only the
 * loads counted there.
 */
#include "platform/win/module.h"
#include "platform/win/sim/system_exports.h"

#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Handles this process knows, with the loads FreeLibrary may still undo; a
// handle is only passed to the loader once known, so a stray value never is.
struct Modules {
  std::mutex mutex;
  // A count of 0 marks a handle that was only looked up: it serves for symbols and file names, but
  // FreeLibrary refuses it.
  std::map<void*, int> loads;
};

Modules& Known() {
  static Modules modules;
  return modules;
}

// Opened once and kept, because other functions compare handles with this pointer to recognise the
// program, which IsKnown accepts without a table entry.
void* ProgramHandle() {
  static void* program = dlopen(nullptr, RTLD_NOW);
  return program;
}

bool IsKnown(void* handle) {
  if (handle == ProgramHandle()) return true;
  Modules& m = Known();
  std::lock_guard lock(m.mutex);
  return m.loads.count(handle) != 0;
}

fs::path ProgramPath() { return fs::read_symlink("/proc/self/exe"); }

// A dot counts as an extension only after the last slash: "a.b\foo" becomes "a.b\foo.dll", while
// "foo." becomes "foo". An empty name becomes ".dll", so back() has a character to read.
std::u16string WithExtension(std::u16string name) {
  const size_t slash = name.find_last_of(u"\\/");
  const size_t dot = name.find_last_of(u'.');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) name += u".dll";
  if (name.back() == u'.') name.pop_back();  // a trailing dot means "no extension"
  return name;
}

// The host file of a library name, searched as the platform does for names
// without a folder.
std::optional<fs::path> FindLibrary(std::u16string_view fileName) {
  const std::u16string name = WithExtension(std::u16string(fileName));
  std::error_code ec;
  if (name.find_first_of(u"\\/") != std::u16string::npos) {
    const auto mapped = MapWindowsPath(name);
    if (mapped && fs::is_regular_file(*mapped, ec)) return mapped;
    return std::nullopt;
  }
  WCHAR current[MAX_PATH * 4];
  GetCurrentDirectoryW(MAX_PATH * 4, current);
  for (const std::u16string& folder : {HostPathToWindows(ProgramPath().parent_path()), std::u16string(current)}) {
    const auto mapped = MapWindowsPath(folder + u"\\" + name);
    // The error_code overload turns a failed check into false, so the search moves on instead of
    // throwing.
    if (mapped && fs::is_regular_file(*mapped, ec)) return mapped;
  }
  return std::nullopt;
}

std::optional<fs::path> HostFileOf(HMODULE module) {
  void* handle = module ? static_cast<void*>(module) : ProgramHandle();
  if (!IsKnown(handle)) return std::nullopt;
  link_map* map = nullptr;
  // The loader keeps an empty name for the program itself, so that case leads to the executable's
  // path too. The order matters: map is read only once dlinfo has filled it.
  if (handle == ProgramHandle() || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map->l_name[0] == '\0')
    return ProgramPath();
  return fs::weakly_canonical(map->l_name);
}

// A missing entry starts from 0, so an uncounted handle becomes known, and one already loaded
// twice keeps its count of 2.
HMODULE Remember(void* handle, bool counted) {
  Modules& m = Known();
  std::lock_guard lock(m.mutex);
  m.loads[handle] += counted ? 1 : 0;
  return static_cast<HMODULE>(handle);
}

template <class Char>
DWORD CopyFileName(HMODULE module, Char* buffer, DWORD size) {
  const auto host = HostFileOf(module);
  if (!host) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  // Converted before it is measured, so size and the result count UTF-8 bytes in the narrow form
  // and UTF-16 units in the wide one.
  const std::u16string wide = HostPathToWindows(*host);
  std::basic_string<Char> name;
  if constexpr (sizeof(Char) == 1) {
    name = Utf16ToUtf8(wide);
  } else {
    name = wide;
  }
  if (size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (!CopyTerminated(std::basic_string_view<Char>(name), buffer, size)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(name.size());
}

}  // namespace

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE, DWORD) {
  const auto host = FindLibrary(WideView(fileName));
  if (!host) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // RTLD_NOW makes an unresolved symbol fail the load here rather than a later call. Each success
  // takes a loader reference, which Remember counts.
  void* handle = dlopen(host->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  return Remember(handle, true);
}

HMODULE LoadLibraryW(LPCWSTR fileName) { return LoadLibraryExW(fileName, nullptr, 0); }

HMODULE LoadLibraryA(LPCSTR fileName) { return LoadLibraryW(Utf8ToUtf16(NarrowView(fileName)).c_str()); }

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  // An ordinal arrives as a small number in place of the text pointer, so it must be told apart
  // before procName is read; 17 is an ordinal, and null falls in the same range.
  const bool ordinal = reinterpret_cast<uintptr_t>(procName) < 0x10000;
  if (IsSystemModule(module) && !ordinal) return SystemExport(procName);
  void* handle = module ? static_cast<void*>(module) : ProgramHandle();
  void* symbol = (!ordinal && IsKnown(handle)) ? dlsym(handle, procName) : nullptr;
  if (symbol == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  Modules& m = Known();
  std::lock_guard lock(m.mutex);
  const auto it = m.loads.find(module);
  if (it == m.loads.end() || it->second == 0) return FailWith(ERROR_MOD_NOT_FOUND);
  // Two loads need two frees: the count goes from 2 to 1, then the entry is erased and symbol
  // requests on the handle fail.
  if (--it->second == 0) m.loads.erase(it);
  dlclose(module);
  return TRUE;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  if (moduleName == nullptr) return static_cast<HMODULE>(ProgramHandle());
  if (HMODULE system = SystemModule(WideView(moduleName))) return system;
  std::u16string wanted = WithExtension(std::u16string(WideView(moduleName)));
  if (const size_t slash = wanted.find_last_of(u"\\/"); slash != std::u16string::npos) wanted.erase(0, slash + 1);
  struct Search {
    std::u16string wanted;
    std::string found;
  } search{wanted, {}};
  // The callback is a plain function pointer and cannot capture, so the name and the result travel
  // through data; returning 1 stops at the first match.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        const std::string path = info->dlpi_name ? info->dlpi_name : "";
        if (path.empty() || !EqualsNoCase(Utf8ToUtf16(fs::path(path).filename().string()), s->wanted)) return 0;
        s->found = path;
        return 1;
      },
      &search);
  // RTLD_NOLOAD opens nothing new but still takes a reference on the library it finds, which the
  // dlclose below gives back.
  void* handle = search.found.empty() ? nullptr : dlopen(search.found.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  dlclose(handle);  // the module handle does not keep the library loaded
  return Remember(handle, false);
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleName, HMODULE* module) {
  if ((flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) == 0) {
    *module = GetModuleHandleW(moduleName);
    return *module != nullptr;
  }
  Dl_info info{};
  void* handle = nullptr;
  // dladdr takes moduleName as an address and does not read it as text.
  if (dladdr(moduleName, &info) != 0 && info.dli_fname != nullptr) {
    // The program's own name is as it was started, perhaps relative.
    std::error_code ec;
    const bool program = fs::equivalent(fs::path(info.dli_fname), ProgramPath(), ec);
    handle = program ? ProgramHandle() : dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  }
  *module = nullptr;
  if (handle == nullptr) return FailWith(ERROR_MOD_NOT_FOUND);
  // The dlopen above took a reference: it is either kept and counted for FreeLibrary, or given
  // back at once for the unchanged flag.
  const bool counted = (flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) == 0;
  if (handle != ProgramHandle() && !counted) dlclose(handle);
  *module = handle == ProgramHandle() ? static_cast<HMODULE>(handle) : Remember(handle, counted);
  return TRUE;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) { return CopyFileName(module, fileName, size); }

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) { return CopyFileName(module, fileName, size); }
