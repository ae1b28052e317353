/*
 * Turns a CreateProcessW call into a start request for StartProgram and wraps the resulting exit
 * code and run time in handles. The process object holds only an end time on the platform clock;
 * waits and exit-code queries compare the clock with it, so nothing has to run in between. The
 * thread handle counts as ended from the start.
 */
#include "platform/win/process/process.h"

#include <memory>
#include <string>

#include "platform/win/clock.h"
#include "platform/win/errors.h"
#include "platform/win/process/sim/started_programs.h"
#include "platform/win/sim/kernel_objects.h"
#include "platform/win/strings.h"
#include "platform/win/sync.h"

namespace {

// A process of this machine: it ends runMs after its start on the platform
// clock (at once for most), and a wait on it lets that time pass.
class TimedProcess : public WaitableObject {
 public:
  TimedProcess(DWORD exitCode, DWORD runMs) : exitCode_(exitCode), end_(GetTickCount64() + runMs) {}
  // With 500 ms left, a timeout of 200 sleeps 200 and reports WAIT_TIMEOUT; a timeout of 500 or
  // more, or INFINITE, sleeps just the 500 and reports the end.
  DWORD Wait(DWORD timeout) override {
    const ULONGLONG now = GetTickCount64();
    if (now >= end_) return WAIT_OBJECT_0;
    if (timeout != INFINITE && timeout < end_ - now) {
      Sleep(timeout);
      return WAIT_TIMEOUT;
    }
    Sleep(static_cast<DWORD>(end_ - now));
    return WAIT_OBJECT_0;
  }
  // Until the end time the real code is withheld and STILL_ACTIVE is answered.
  DWORD ExitCode() const { return GetTickCount64() >= end_ ? exitCode_ : STILL_ACTIVE; }

 private:
  DWORD exitCode_;
  ULONGLONG end_;
};

// A process's first thread, ended by the time a start returns.
class EndedThread : public WaitableObject {
 public:
  DWORD Wait(DWORD) override { return WAIT_OBJECT_0; }
};

// Process ids step by 4 and the thread takes the id 2 above, so the two do not collide: 1004 with
// 1006, then 1008 with 1010.
DWORD g_lastProcessId = 1000;

// The command line's first word, without its quotes, and what follows it.
std::pair<std::u16string, std::u16string> SplitProgram(std::u16string_view line) {
  size_t end = 0;
  std::u16string program;
  if (line.starts_with(u'"')) {
    // Without a closing quote the whole rest of the line is the program and no parameters are
    // left.
    end = line.find(u'"', 1);
    program = line.substr(1, end == std::u16string_view::npos ? std::u16string_view::npos : end - 1);
    end = end == std::u16string_view::npos ? line.size() : end + 1;
  } else {
    // find answers npos, the largest value, when there is no space, so min then takes the whole
    // line.
    end = std::min(line.find(u' '), line.size());
    program = line.substr(0, end);
  }
  const size_t rest = line.find_first_not_of(u' ', end);
  return {program, rest == std::u16string_view::npos ? std::u16string() : std::u16string(line.substr(rest))};
}

}  // namespace

HANDLE NewProcessHandle(DWORD exitCode, DWORD runMs) {
  return AllocateHandle(std::make_shared<TimedProcess>(exitCode, runMs));
}

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation) {
  if (processInformation == nullptr || (applicationName == nullptr && commandLine == nullptr)) {
    return FailWith(ERROR_INVALID_PARAMETER);
  }
  auto [program, parameters] = SplitProgram(WideView(commandLine));
  StartedProcess start;
  // A given application name replaces the first word as the file to start, but that word is still
  // left out of the parameters.
  start.file = applicationName != nullptr ? std::u16string(applicationName) : program;
  start.parameters = parameters;
  start.directory = WideView(currentDirectory);
  if (startupInfo != nullptr && (startupInfo->dwFlags & STARTF_USESHOWWINDOW) != 0) {
    start.show = startupInfo->wShowWindow;
  }
  const ProgramRun run = StartProgram(std::move(start));
  if (!run.started) return FALSE;
  processInformation->hProcess = NewProcessHandle(run.exitCode, run.runMs);
  processInformation->hThread = AllocateHandle(std::make_shared<EndedThread>());
  g_lastProcessId += 4;
  processInformation->dwProcessId = g_lastProcessId;
  processInformation->dwThreadId = g_lastProcessId + 2;
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  // The handle is looked up before the pointer is checked, so a handle that is not a process fails
  // first.
  const auto ended = LookupHandleAs<TimedProcess>(process);
  if (!ended) return FALSE;
  if (exitCode == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  *exitCode = ended->ExitCode();
  return TRUE;
}
