/*
 * Carries out program starts on the simulated machine. StartProgram records the request, finds the
 * program's file, and then either applies a registered model, reports plain success, or replaces
 * this process, depending on the model table and the start mode. The mode, the record and the
 * models are globals shared by all these functions, so models and mode must be set before the
 * start they are meant to affect. SplitParameters supplies the argument words when a real program
 * takes over.
 */
#include "platform/win/process/sim/started_programs.h"

#include "platform/win/process/sim/machine_programs.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/win/errors.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

namespace {

ProcessStartMode g_mode = ProcessStartMode::Record;
std::vector<StartedProcess> g_started;
// Keyed by ModelKey's result; a lookup with a raw file name would miss.
std::map<std::u16string, ProgramModel> g_models;

// "C:\Windows\System32\PnPUtil.exe" and "pnputil" name one program.
std::u16string ModelKey(std::u16string_view file) {
  const size_t slash = file.find_last_of(u"\\/");
  std::u16string key = ToUpperCase(slash == std::u16string_view::npos ? file : file.substr(slash + 1));
  if (key.ends_with(u".EXE")) key.resize(key.size() - 4);
  return key;
}

// Only Work uses the model's runMs; DoNothing and Fail report a run time of 0. A model without an
// effect function still works and exits with 0.
ProgramRun RunModel(const ProgramModel& model, const StartedProcess& start) {
  switch (MachineProgramOutcome(start.file).value_or(model.outcome)) {
    case ModelOutcome::Work:
      return {true, model.effect ? model.effect(start) : 0, model.runMs};
    case ModelOutcome::DoNothing:
      return {true, 0, 0};
    case ModelOutcome::Fail:
      return {true, model.failureCode, 0};
    case ModelOutcome::CannotStart:
      break;
  }
  SetLastError(ERROR_BAD_EXE_FORMAT);
  return {};
}

// Only returns when the program could not take over the process.
void ReplaceProcess(const std::filesystem::path& program, const StartedProcess& start) {
  std::string path = program.string();
  std::vector<std::string> words;
  for (const auto& word : SplitParameters(start.parameters)) words.push_back(Utf16ToUtf8(word));
  // The pointers refer into path and words, so both must stay alive and unchanged until execv;
  // words is filled completely first because growing it could move the strings.
  std::vector<char*> argv{path.data()};
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);  // what this program wrote must not be lost with it
  execv(path.c_str(), argv.data());
}

bool IsFile(const std::optional<std::filesystem::path>& host) {
  // The error_code overload makes a path that cannot be examined count as no file instead of
  // throwing.
  std::error_code error;
  return host && std::filesystem::is_regular_file(*host, error);
}

// The name as written, and with ".exe" when its last part has no extension.
std::vector<std::u16string> ProgramNames(std::u16string_view file) {
  std::vector<std::u16string> names{std::u16string(file)};
  const size_t slash = file.find_last_of(u"\\/");
  // Only the part after the last slash counts: "C:\my.dir\tool" also yields "C:\my.dir\tool.exe",
  // while "setup.exe" stays the only name.
  if (file.find(u'.', slash == std::u16string_view::npos ? 0 : slash + 1) == std::u16string_view::npos) {
    names.push_back(std::u16string(file) + u".exe");
  }
  return names;
}

// The program's file on the machine. A name without a folder is looked for
// where the platform looks: the starting folder, the current folder, the
// running program's folder, System32 and Windows.
std::optional<std::filesystem::path> ProgramFile(const StartedProcess& start) {
  const std::u16string_view file = start.file;
  std::vector<std::u16string> folders;
  if (file.find_first_of(u"\\/:") == std::u16string_view::npos) {
    if (!start.directory.empty()) folders.push_back(start.directory + u"\\");
    folders.emplace_back();
    folders.push_back(ProgramFolderFile(u""));
    folders.emplace_back(u"C:\\Windows\\System32\\");
    folders.emplace_back(u"C:\\Windows\\");
  } else {
    folders.emplace_back();
  }
  // Folders are the outer loop, so "tool" or "tool.exe" in an earlier folder wins over either name
  // in a later one.
  for (const std::u16string& folder : folders) {
    for (const std::u16string& name : ProgramNames(file)) {
      std::optional<std::filesystem::path> host = MapWindowsPath(folder + name);
      if (IsFile(host)) return host;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::u16string> SplitParameters(std::u16string_view text) {
  std::vector<std::u16string> words;
  std::u16string word;
  bool quoted = false;
  // Tells an empty quoted word from no word at all: "" yields an empty word, while a run of blanks
  // yields nothing.
  bool any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\\') {
      const size_t run = text.find_first_not_of(u'\\', i);
      const size_t count = (run == std::u16string_view::npos ? text.size() : run) - i;
      // Leaves i on the last backslash, so the loop's own step lands on the character after the
      // run. With two backslashes and a quote, one backslash is kept and the quote is then handled
      // as a delimiter.
      i += count - 1;
      any = true;
      if (run == std::u16string_view::npos || text[run] != u'"') {
        word.append(count, u'\\');
        continue;
      }
      // Before a double quote, each pair is one backslash, and an odd one
      // out makes the quote a character of the word.
      word.append(count / 2, u'\\');
      if (count % 2 == 1) {
        word += u'"';
        // Skips the escaped quote so that it does not also toggle quoted: three backslashes and a
        // quote give one backslash and a literal quote.
        ++i;
      }
    } else if (c == u'"') {
      quoted = !quoted;
      any = true;
    } else if ((c == u' ' || c == u'\t') && !quoted) {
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

void SetProcessStartMode(ProcessStartMode mode) { g_mode = mode; }

const std::vector<StartedProcess>& StartedProcesses() { return g_started; }

void SetProgramModel(std::u16string_view fileName, ProgramModel model) {
  g_models[ModelKey(fileName)] = std::move(model);
}

bool SetProgramOutcome(std::u16string_view fileName, ModelOutcome outcome) {
  auto model = g_models.find(ModelKey(fileName));
  if (model == g_models.end()) return false;
  model->second.outcome = outcome;
  return true;
}

void ResetStartedProcessesForTesting() {
  g_started.clear();
  g_models.clear();
  g_mode = ProcessStartMode::Record;
}

ProgramRun StartProgram(StartedProcess start) {
  // Recorded before the file is looked up, so failed starts appear in the record too.
  g_started.push_back(start);
  LogStart(start);
  // This check comes before the model lookup, so a modelled program also needs its file on the
  // machine.
  const std::optional<std::filesystem::path> host = ProgramFile(start);
  if (!host) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return {};
  }
  if (auto model = g_models.find(ModelKey(start.file)); model != g_models.end()) return RunModel(model->second, start);
  if (g_mode == ProcessStartMode::Record) return {true, 0};
  ReplaceProcess(*host, start);
  // Reached only when execv failed, since a successful one never returns.
  SetLastError(ERROR_BAD_EXE_FORMAT);
  return {};
}
