#include "platform/win/process/process.h"

#include <memory>
#include <string>

#include "platform/win/errors.h"
#include "platform/win/process/sim/started_programs.h"
#include "platform/win/sim/kernel_objects.h"
#include "platform/win/strings.h"
#include "platform/win/sync.h"

namespace {

// A process of this machine, or its first thread: both have ended by the
// time a start returns, so a wait on either is over at once.
class EndedProcess : public WaitableObject {
 public:
  explicit EndedProcess(DWORD exitCode) : exitCode_(exitCode) {}
  DWORD Wait(DWORD) override { return WAIT_OBJECT_0; }
  DWORD ExitCode() const { return exitCode_; }

 private:
  DWORD exitCode_;
};

class EndedThread : public WaitableObject {
 public:
  DWORD Wait(DWORD) override { return WAIT_OBJECT_0; }
};

DWORD g_lastProcessId = 1000;

// The command line's first word, without its quotes, and what follows it.
std::pair<std::u16string, std::u16string> SplitProgram(std::u16string_view line) {
  size_t end = 0;
  std::u16string program;
  if (line.starts_with(u'"')) {
    end = line.find(u'"', 1);
    program = line.substr(1, end == std::u16string_view::npos ? std::u16string_view::npos : end - 1);
    end = end == std::u16string_view::npos ? line.size() : end + 1;
  } else {
    end = std::min(line.find(u' '), line.size());
    program = line.substr(0, end);
  }
  const size_t rest = line.find_first_not_of(u' ', end);
  return {program, rest == std::u16string_view::npos ? std::u16string() : std::u16string(line.substr(rest))};
}

}  // namespace

HANDLE NewEndedProcessHandle(DWORD exitCode) { return AllocateHandle(std::make_shared<EndedProcess>(exitCode)); }

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation) {
  if (processInformation == nullptr || (applicationName == nullptr && commandLine == nullptr)) {
    return FailWith(ERROR_INVALID_PARAMETER);
  }
  auto [program, parameters] = SplitProgram(WideView(commandLine));
  StartedProcess start;
  start.file = applicationName != nullptr ? std::u16string(applicationName) : program;
  start.parameters = parameters;
  start.directory = WideView(currentDirectory);
  if (startupInfo != nullptr && (startupInfo->dwFlags & STARTF_USESHOWWINDOW) != 0) {
    start.show = startupInfo->wShowWindow;
  }
  const ProgramRun run = StartProgram(std::move(start));
  if (!run.started) return FALSE;
  processInformation->hProcess = NewEndedProcessHandle(run.exitCode);
  processInformation->hThread = AllocateHandle(std::make_shared<EndedThread>());
  g_lastProcessId += 4;
  processInformation->dwProcessId = g_lastProcessId;
  processInformation->dwThreadId = g_lastProcessId + 2;
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  const auto ended = LookupHandleAs<EndedProcess>(process);
  if (!ended) return FALSE;
  if (exitCode == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  *exitCode = ended->ExitCode();
  return TRUE;
}
