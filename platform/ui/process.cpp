/*
 * Records each request to start a program and then, depending on a process-wide mode, either
 * reports success or replaces the running process with that program. The request is recorded
 * before its file is looked up, so failed starts are listed too. In Replace mode the parameters
 * are split into words and handed to execv.
 */
#include "platform/ui/process.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/ui/testing.h"
#include "platform/win/machine.h"
#include "platform/win/strings.h"

namespace {

ProcessStartMode g_mode = ProcessStartMode::Record;
std::vector<StartedProcess> g_started;

HINSTANCE StartResult(uintptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

// Words of a command line's parameters, split at spaces outside quotes.
std::vector<std::string> SplitParameters(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  // Tells an empty quoted word from no word at all: a "" b gives three words, the second one
  // empty, while a run of spaces adds none.
  bool any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

}  // namespace

void SetProcessStartMode(ProcessStartMode mode) { g_mode = mode; }

const std::vector<StartedProcess>& StartedProcesses() { return g_started; }

void ResetStartedProcessesForTesting() {
  g_started.clear();
  g_mode = ProcessStartMode::Record;
}

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show) {
  auto text = [](LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); };
  g_started.push_back({text(verb), text(file), text(parameters), text(directory), show});
  auto host = file ? MapWindowsPath(file) : std::nullopt;
  std::error_code error;
  // With the error argument, a path that cannot be examined answers false instead of throwing.
  if (!host || !std::filesystem::is_regular_file(*host, error)) return StartResult(2);
  if (g_mode == ProcessStartMode::Record) return StartResult(42);
  std::string program = host->string();
  std::vector<std::string> words = SplitParameters(Utf16ToUtf8(text(parameters)));
  // argv points into program and words, so neither may change from here until execv. By convention
  // the first entry is the program itself, and a null pointer must end the list.
  std::vector<char*> argv{program.data()};
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);  // what this program wrote must not be lost with it
  execv(program.c_str(), argv.data());
  // Reached just when execv failed, as on success it does not return.
  return StartResult(31);
}
