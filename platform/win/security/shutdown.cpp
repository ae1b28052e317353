/*
 * Carries out a simulated restart or shutdown and keeps a log of it. ExitWindowsEx checks the
 * privilege, calls EndAllRunningProcesses and then BootServices, and for a restart goes on to the
 * Startup links. The log lines are gathered on the way and appended once at the end; RestartLog
 * reads the same file back.
 */
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/folders.h"
#include "platform/win/sim/machine.h"
#include "platform/win/process/process.h"
#include "platform/win/process/sim/machine_programs.h"
#include "platform/win/security/sim/security_sim.h"
#include "platform/win/security/token.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/shell/sim/shell_sim.h"
#include "platform/win/strings.h"
#include "platform/win/sim/text_lines.h"

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr char16_t kLogFolder[] = u"C:\\Windows\\Logs";
constexpr char kLogFile[] = "restart.log";

void AppendLog(const std::string& lines) {
  const auto folder = MapOrCreateWindowsFolder(kLogFolder);
  // Without the folder the lines are dropped silently, and ExitWindowsEx still returns TRUE.
  if (!folder) return;
  // The file is written again as a whole, so the old text has to be read first to be kept.
  const std::string before = ReadStoreFile(*folder / kLogFile).value_or(std::string());
  WriteFileAtomically(*folder / kLogFile, before + lines);
}

// Starts the links of both Startup folders, as the shell does at log-on;
// answers the log's lines for them.
std::string StartStartupPrograms() {
  std::string lines;
  for (int csidl : {CSIDL_COMMON_STARTUP, CSIDL_STARTUP}) {
    WCHAR folder[MAX_PATH];
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) continue;
    const auto host = MapWindowsPath(folder);
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(*host, ec)) {
      if (!EqualsNoCase(entry.path().extension().string(), std::string_view(".lnk"))) continue;
      const auto link = ReadShellLink(HostPathToWindows(entry.path()));
      if (!link) continue;
      // The result of ShellExecuteW is not looked at, so this line records an attempt, not a
      // success.
      lines += "start " + Utf16ToUtf8(link->target) + " " + Utf16ToUtf8(link->arguments) + "\n";
      ShellExecuteW(nullptr, nullptr, link->target.c_str(), link->arguments.c_str(), nullptr, link->showCmd);
    }
  }
  return lines;
}

}  // namespace

BOOL ExitWindowsEx(UINT flags, DWORD reason) {
  // The check comes before any effect: a refused call ends no process and logs nothing.
  if (!PrivilegeEnabled(SE_SHUTDOWN_NAME)) return FailWith(ERROR_PRIVILEGE_NOT_HELD);
  // The longest line, "shutdown" with two eight-digit numbers, takes 44 characters and its
  // terminator.
  char head[64];
  const bool restart = (flags & EWX_REBOOT) != 0;
  std::snprintf(head, sizeof head, "%s flags=0x%X reason=0x%08X\n", restart ? "restart" : "shutdown", flags, reason);
  std::string lines = head;
  EndAllRunningProcesses();
  BootServices();
  if (restart) lines += StartStartupPrograms();
  AppendLog(lines);
  return TRUE;
}

std::vector<std::string> RestartLog() {
  const auto folder = MapWindowsPath(kLogFolder);
  const std::string text = folder ? ReadStoreFile(*folder / kLogFile).value_or(std::string()) : std::string();
  std::vector<std::string> lines;
  for (std::string_view line : TextLines(text)) lines.emplace_back(line);
  return lines;
}
