#include "platform/win/process/sim/machine_programs.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>

#include "platform/win/errors.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/state_lock.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/strings.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kStateFolder[] = u"C:\\Windows\\System32\\config";
constexpr char kStateFile[] = "processes.txt";
constexpr char16_t kLogFolder[] = u"C:\\Windows\\Logs";
constexpr char kLogFile[] = "commands.log";
constexpr DWORD kFirstId = 2000;

struct ProgramsState {
  std::vector<RunningProcess> running;
  std::vector<std::pair<std::u16string, ModelOutcome>> outcomes;
  DWORD lastId = kFirstId;
};

// "fail" is what a person sets (the program cannot start); a model that
// starts and ends with its failure code is kept as "exit-failure".
constexpr std::pair<ModelOutcome, const char*> kOutcomeTexts[] = {{ModelOutcome::Work, "work"},
                                                                  {ModelOutcome::DoNothing, "nothing"},
                                                                  {ModelOutcome::CannotStart, "fail"},
                                                                  {ModelOutcome::Fail, "exit-failure"}};

std::u16string BaseName(std::u16string_view file) {
  const size_t slash = file.find_last_of(u"\\/");
  std::u16string name(slash == std::u16string_view::npos ? file : file.substr(slash + 1));
  if (name.size() > 4 && EqualsNoCase(std::u16string_view(name).substr(name.size() - 4), u".exe")) {
    name.resize(name.size() - 4);
  }
  return name;
}

// A value of one line as text, else as hex of its UTF-8 bytes.
std::string Field(std::string_view key, std::u16string_view value) {
  const std::string text = Utf16ToUtf8(value);
  if (FitsOneLine(value)) return std::string(key) + "=" + text + "\n";
  std::string hex;
  for (unsigned char c : text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return std::string(key) + "Hex=" + hex + "\n";
}

std::u16string FieldValue(const TextRecord& record, std::string_view key) {
  const std::string hex = RecordField(record, std::string(key) + "Hex");
  if (hex.empty()) return Utf8ToUtf16(RecordField(record, key));
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    unsigned value = 0;
    std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    bytes += static_cast<char>(value);
  }
  return Utf8ToUtf16(bytes);
}

ProgramsState StateFrom(std::string_view text) {
  ProgramsState state;
  for (const TextRecord& r : TextRecords(text, "Process")) {
    RunningProcess p;
    const std::string id = RecordField(r, "Id");
    std::from_chars(id.data(), id.data() + id.size(), p.id);
    p.image = FieldValue(r, "Image");
    p.path = FieldValue(r, "Path");
    if (p.id != 0) state.running.push_back(p);
    state.lastId = std::max(state.lastId, p.id);
  }
  for (const TextRecord& r : TextRecords(text, "Program")) {
    const auto outcome = OutcomeFromText(RecordField(r, "Outcome"));
    if (outcome) state.outcomes.emplace_back(FieldValue(r, "Name"), *outcome);
  }
  return state;
}

std::string StateText(const ProgramsState& state) {
  std::string out;
  for (const RunningProcess& p : state.running) {
    out += "[Process]\nId=" + std::to_string(p.id) + "\n" + Field("Image", p.image) + Field("Path", p.path) + "\n";
  }
  for (const auto& [name, outcome] : state.outcomes) {
    out += "[Program]\n" + Field("Name", name) + "Outcome=" + OutcomeText(outcome) + "\n\n";
  }
  return out;
}

ProgramsState LoadState() {
  const auto folder = MapOrCreateWindowsFolder(kStateFolder);
  return folder ? StateFrom(ReadHostFile(*folder / kStateFile).value_or(std::string())) : ProgramsState{};
}

// False when the state could not be written.
template <class Change>
bool UpdateState(Change change) {
  const auto folder = MapOrCreateWindowsFolder(kStateFolder);
  if (!folder) return false;
  StateLock lock(*folder, "processes");
  if (!lock.Held()) return false;
  ProgramsState state = StateFrom(ReadHostFile(*folder / kStateFile).value_or(std::string()));
  change(state);
  return WriteFileAtomically(*folder / kStateFile, StateText(state));
}

// The file's name with the case it has on disk, when it is there.
std::u16string ImageOnDisk(std::u16string_view path) {
  const auto host = MapWindowsPath(path);
  std::error_code error;
  if (host && fs::exists(*host, error)) return Utf8ToUtf16(host->filename().string());
  const size_t slash = path.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::vector<RunningProcess> RunningProcesses() { return LoadState().running; }

DWORD AddRunningProcess(std::u16string_view path) {
  DWORD id = 0;
  const bool written = UpdateState([&](ProgramsState& state) {
    id = state.lastId + 4;
    state.running.push_back({id, ImageOnDisk(path), std::u16string(path)});
  });
  return written ? id : 0;
}

bool EndRunningProcess(DWORD id) {
  size_t ended = 0;
  const bool written = UpdateState([&](ProgramsState& state) {
    ended = std::erase_if(state.running, [&](const RunningProcess& p) { return p.id == id; });
  });
  return written && ended > 0;
}

size_t EndRunningProcessesNamed(std::u16string_view image) {
  size_t ended = 0;
  const bool written = UpdateState([&](ProgramsState& state) {
    ended = std::erase_if(state.running, [&](const RunningProcess& p) { return EqualsNoCase(p.image, image); });
  });
  return written ? ended : 0;
}

void EndAllRunningProcesses() {
  UpdateState([](ProgramsState& state) { state.running.clear(); });
}

std::optional<ModelOutcome> MachineProgramOutcome(std::u16string_view name) {
  const std::u16string key = BaseName(name);
  for (const auto& [program, outcome] : LoadState().outcomes) {
    if (EqualsNoCase(program, key)) return outcome;
  }
  return std::nullopt;
}

bool SetMachineProgramOutcome(std::u16string_view name, ModelOutcome outcome) {
  const std::u16string key = BaseName(name);
  return UpdateState([&](ProgramsState& state) {
    std::erase_if(state.outcomes, [&](const auto& entry) { return EqualsNoCase(entry.first, key); });
    state.outcomes.emplace_back(key, outcome);
  });
}

std::optional<ModelOutcome> OutcomeFromText(std::string_view text) {
  for (const auto& [outcome, name] : kOutcomeTexts) {
    if (text == name) return outcome;
  }
  return std::nullopt;
}

const char* OutcomeText(ModelOutcome outcome) {
  for (const auto& [value, name] : kOutcomeTexts) {
    if (value == outcome) return name;
  }
  return "work";
}

void LogStart(const StartedProcess& start) {
  const auto folder = MapOrCreateWindowsFolder(kLogFolder);
  if (!folder) return;
  StateLock lock(*folder, "commands");
  if (!lock.Held()) return;
  const std::string before = ReadHostFile(*folder / kLogFile).value_or(std::string());
  WriteFileAtomically(*folder / kLogFile,
                      before + "[Start]\n" + Field("File", start.file) + Field("Parameters", start.parameters) + "\n");
}

std::vector<StartedProcess> CommandLog() {
  const auto folder = MapWindowsPath(kLogFolder);
  const std::string text = folder ? ReadHostFile(*folder / kLogFile).value_or(std::string()) : std::string();
  std::vector<StartedProcess> starts;
  for (const TextRecord& r : TextRecords(text, "Start")) {
    StartedProcess start;
    start.file = FieldValue(r, "File");
    start.parameters = FieldValue(r, "Parameters");
    starts.push_back(start);
  }
  return starts;
}
