// kernel32 as a module that programs look functions up in by name
// (GetModuleHandleW("kernel32.dll"), GetProcAddress): the functions that a
// program may find missing on an older Windows and so looks up at run time.
#pragma once

#include "platform/win/types.h"

#include <string_view>

// The module's handle for "kernel32" or "kernel32.dll" (any case), else null.
HMODULE SystemModule(std::u16string_view name);
bool IsSystemModule(HMODULE module);
// The export, or null (ERROR_PROC_NOT_FOUND) when kernel32 has none by that
// name or it is hidden.
FARPROC SystemExport(const char* name);
