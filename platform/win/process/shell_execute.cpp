/*
 * Both shell calls pack their arguments into one start record, pass it to StartProgram and
 * translate the outcome into the shell's pointer-sized result code. ShellExecuteW returns only
 * that code, while ShellExecuteExW stores it in the caller's structure and can add a process
 * handle. A failure code is derived from the last error, so nothing may change that error between
 * the start and the translation.
 */
#include "platform/win/process/process.h"

#include "platform/win/errors.h"
#include "platform/win/process/sim/started_programs.h"
#include "platform/win/strings.h"

namespace {

constexpr uintptr_t SE_ERR_FNF = 2;
constexpr uintptr_t SE_ERR_NOASSOC = 31;  // the file is there but no program could start it
constexpr uintptr_t kStarted = 42;        // any value above 32 means success

HINSTANCE ShellResult(uintptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

HINSTANCE ShellResultOf(const ProgramRun& run) {
  if (run.started) return ShellResult(kStarted);
  // Any error but ERROR_FILE_NOT_FOUND, such as ERROR_BAD_EXE_FORMAT, becomes 31.
  return ShellResult(GetLastError() == ERROR_FILE_NOT_FOUND ? SE_ERR_FNF : SE_ERR_NOASSOC);
}

ProgramRun Start(LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show) {
  return StartProgram(
      {std::u16string(WideView(verb)), std::u16string(WideView(file)), std::u16string(WideView(parameters)),
       std::u16string(WideView(directory)), show});
}

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show) {
  return ShellResultOf(Start(verb, file, parameters, directory, show));
}

BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info) {
  if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFOW)) return FailWith(ERROR_INVALID_PARAMETER);
  const ProgramRun run = Start(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory, info->nShow);
  info->hInstApp = ShellResultOf(run);
  // Cleared before the outcome is checked, so no stale handle remains after a failure or without
  // SEE_MASK_NOCLOSEPROCESS.
  info->hProcess = nullptr;
  if (!run.started) return FALSE;
  if ((info->fMask & SEE_MASK_NOCLOSEPROCESS) != 0) info->hProcess = NewProcessHandle(run.exitCode, run.runMs);
  return TRUE;
}
