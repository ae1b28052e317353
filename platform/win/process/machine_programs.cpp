/*
 * Keeps the machine's running processes and the outcomes set for its programs as records in one
 * state file, and the starts made in a separate log. Queries load the file afresh, so no copy is
 * held in memory. Changes go through UpdateState, which locks, reads, edits a copy and writes the
 * text back. ReadProgramsText and ProgramsTextAfter are the two directions between that text and
 * the state, and must agree on record and field names.
 */
#include "platform/win/process/sim/machine_programs.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/win/errors.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/state_lock.h"
#include "platform/win/sim/store_refusal.h"
#include "platform/win/sim/record_file.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/strings.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kStateFolder[] = u"C:\\Windows\\System32\\config";
constexpr char kStateFile[] = "processes.txt";
constexpr char16_t kLogFolder[] = u"C:\\Windows\\Logs";
constexpr char kLogFile[] = "commands.log";
// Not given out itself: the first process added to an empty list gets 2000 + 4 = 2004.
constexpr DWORD kFirstId = 2000;

// "fail" is what a person sets (the program cannot start); a model that
// starts and ends with its failure code is kept as "exit-failure".
constexpr std::pair<ModelOutcome, const char*> kOutcomeTexts[] = {{ModelOutcome::Work, "work"},
                                                                  {ModelOutcome::DoNothing, "nothing"},
                                                                  {ModelOutcome::CannotStart, "fail"},
                                                                  {ModelOutcome::Fail, "exit-failure"}};

// Cuts "C:\tools\Setup.EXE" to "Setup", the form under which outcomes are set. A name that is just
// ".exe" stays, since cutting it would leave nothing.
std::u16string BaseName(std::u16string_view file) {
  const size_t slash = file.find_last_of(u"\\/");
  std::u16string name(slash == std::u16string_view::npos ? file : file.substr(slash + 1));
  if (name.size() > 4 && EqualsNoCase(std::u16string_view(name).substr(name.size() - 4), u".exe")) {
    name.resize(name.size() - 4);
  }
  return name;
}

// A value of one line as text ("Key=text"), else as hex of its UTF-8 bytes
// ("KeyHex=...").
std::pair<std::string, std::string> FieldOf(std::string_view key, std::u16string_view value) {
  const std::string text = Utf16ToUtf8(value);
  if (FitsOneLine(value)) return {std::string(key), text};
  return {std::string(key) + "Hex", HexText(text)};
}

std::string FieldLine(std::string_view key, std::u16string_view value) {
  const auto [name, text] = FieldOf(key, value);
  return name + "=" + text + "\n";
}

// The value of key as FieldOf wrote it; nothing when its hex does not read.
std::optional<std::u16string> FieldValue(const TextRecord& record, std::string_view key) {
  // The hex form is looked for first; an empty one counts as absent and the plain key is read.
  const std::string hex = RecordField(record, std::string(key) + "Hex");
  if (hex.empty()) return Utf8ToUtf16(RecordField(record, key));
  const std::optional<std::string> bytes = HexBytes<std::string>(hex);
  if (!bytes) return std::nullopt;
  return Utf8ToUtf16(*bytes);
}

// Each reader answers the entity of a record, or the key whose value does
// not read.
std::optional<RunningProcess> ProcessFrom(const TextRecord& record, std::string& unreadable) {
  const std::optional<DWORD> id = WholeNumber<DWORD>(RecordField(record, "Id"));
  const std::optional<std::u16string> image = FieldValue(record, "Image");
  const std::optional<std::u16string> path = FieldValue(record, "Path");
  // Id 0 is turned down because AddRunningProcess answers 0 for failure. The checks run in order,
  // so the first field that does not read is the one named.
  if (!id || *id == 0) unreadable = "Id";
  else if (!image) unreadable = "ImageHex";
  else if (!path) unreadable = "PathHex";
  else return RunningProcess{*id, *image, *path};
  return std::nullopt;
}

TextRecord ProcessFields(const RunningProcess& p) {
  return {{"Id", std::to_string(p.id)}, FieldOf("Image", p.image), FieldOf("Path", p.path)};
}

std::optional<ProgramSetting> SettingFrom(const TextRecord& record, std::string& unreadable) {
  const std::optional<std::u16string> name = FieldValue(record, "Name");
  // An outcome word outside the table makes the record unreadable instead of standing for a
  // default.
  const std::optional<ModelOutcome> outcome = OutcomeFromText(RecordField(record, "Outcome"));
  if (!name) unreadable = "NameHex";
  else if (!outcome) unreadable = "Outcome";
  else return ProgramSetting{*name, *outcome};
  return std::nullopt;
}

TextRecord SettingFields(const ProgramSetting& setting) {
  return {FieldOf("Name", setting.name), {"Outcome", OutcomeText(setting.outcome)}};
}

// Shared by loading and updating, so both put an unreadable record through the same refusal before
// they get the state.
ProgramsState StateFrom(const std::filesystem::path& file, std::string_view text) {
  ProgramsRead read = ReadProgramsText(text);
  if (read.unreadable) RefuseUnreadableStore(file, *read.unreadable);
  return std::move(read.state);
}

// Reads without taking the lock; with no folder or no file the state is empty.
ProgramsState LoadState() {
  const auto folder = MapOrCreateWindowsFolder(kStateFolder);
  if (!folder) return ProgramsState{};
  return StateFrom(*folder / kStateFile, ReadStoreFile(*folder / kStateFile).value_or(std::string()));
}

// False, with the last error set, when the state could not be written.
template <class Change>
bool UpdateState(Change change) {
  const auto folder = MapOrCreateWindowsFolder(kStateFolder);
  if (!folder) return FailWith(ERROR_PATH_NOT_FOUND);
  // Held from the read to the write, so a change another program makes under the same lock is not
  // overwritten.
  StateLock lock(*folder, "processes");
  if (!lock.Held()) return FailWith(ERROR_ACCESS_DENIED);
  const std::string text = ReadStoreFile(*folder / kStateFile).value_or(std::string());
  // This stays as loaded and only the copy is changed, because ProgramsTextAfter works out what to
  // rewrite by comparing the two.
  const ProgramsState read = StateFrom(*folder / kStateFile, text);
  ProgramsState state = read;
  change(state);
  return WriteFileAtomically(*folder / kStateFile, ProgramsTextAfter(text, read, state));
}

// The file's name with the case it has on disk, when it is there.
std::u16string ImageOnDisk(std::u16string_view path) {
  const auto host = MapWindowsPath(path);
  std::error_code error;
  if (host && fs::exists(*host, error)) return Utf8ToUtf16(host->filename().string());
  // With no such file, the last part of the path is used as typed.
  const size_t slash = path.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

ProgramsRead ReadProgramsText(std::string_view text) {
  ProgramsRead read;
  const RecordFile records(text);
  read.unreadable = ReadRecords(records, "Process", ProcessFrom, read.state.running);
  // Programs are read only when the processes gave no trouble, so the first unreadable key is the
  // one kept.
  if (!read.unreadable) read.unreadable = ReadRecords(records, "Program", SettingFrom, read.state.outcomes);
  return read;
}

// Processes are paired by id and settings by name without case, which decides whether a difference
// is a changed record or a new one. The second pass works on the text the first returned; starting
// again from the original would lose the process changes.
std::string ProgramsTextAfter(std::string_view text, const ProgramsState& read, const ProgramsState& now) {
  const std::string processes = RecordFile(text).Rewritten(
      "Process", RecordRewritesBy(read.running, now.running, ProcessFields,
                                  [](const RunningProcess& a, const RunningProcess& b) { return a.id == b.id; }));
  return RecordFile(processes).Rewritten(
      "Program", RecordRewritesBy(read.outcomes, now.outcomes, SettingFields,
                                  [](const ProgramSetting& a, const ProgramSetting& b) {
                                    return EqualsNoCase(a.name, b.name);
                                  }));
}

std::vector<RunningProcess> RunningProcesses() { return LoadState().running; }

namespace {

// Read with the machine's other stores when a program opens the machine.
[[maybe_unused]] const bool kReadOnOpen = RegisterStoreReader([] { RunningProcesses(); });

}  // namespace

DWORD AddRunningProcess(std::u16string_view path) {
  DWORD id = 0;
  const bool written = UpdateState([&](ProgramsState& state) {
    id = kFirstId;
    // The highest id plus 4, chosen under the lock so that two starts cannot pick the same one:
    // 2004 and 2012 lead to 2016. Once 2012 has ended the next is 2008, so an id can come back.
    for (const RunningProcess& p : state.running) id = std::max(id, p.id);
    id += 4;
    state.running.push_back({id, ImageOnDisk(path), std::u16string(path)});
  });
  // The id is picked before the write, so it counts only if the write succeeded.
  return written ? id : 0;
}

bool EndRunningProcess(DWORD id) {
  size_t ended = 0;
  const bool written = UpdateState([&](ProgramsState& state) {
    ended = std::erase_if(state.running, [&](const RunningProcess& p) { return p.id == id; });
  });
  // An unknown id gives false even though the update itself went through.
  return written && ended > 0;
}

// Compares whole image names, extension included, so "setup" does not end "Setup.exe". A result of
// 0 means that none matched or that the write failed.
size_t EndRunningProcessesNamed(std::u16string_view image) {
  size_t ended = 0;
  const bool written = UpdateState([&](ProgramsState& state) {
    ended = std::erase_if(state.running, [&](const RunningProcess& p) { return EqualsNoCase(p.image, image); });
  });
  return written ? ended : 0;
}

// Program outcomes stay as they are.
void EndAllRunningProcesses() {
  UpdateState([](ProgramsState& state) { state.running.clear(); });
}

// The argument is cut by BaseName but stored names are compared as they stand, so path and
// extension matter only on the stored side. No value means nothing was set, which is distinct from
// Work.
std::optional<ModelOutcome> MachineProgramOutcome(std::u16string_view name) {
  const std::u16string key = BaseName(name);
  for (const ProgramSetting& setting : LoadState().outcomes) {
    if (EqualsNoCase(setting.name, key)) return setting.outcome;
  }
  return std::nullopt;
}

bool SetMachineProgramOutcome(std::u16string_view name, ModelOutcome outcome) {
  const std::u16string key = BaseName(name);
  return UpdateState([&](ProgramsState& state) {
    const auto found = std::find_if(state.outcomes.begin(), state.outcomes.end(),
                                    [&](const ProgramSetting& setting) { return EqualsNoCase(setting.name, key); });
    // An existing setting keeps the spelling of its name; only its outcome changes.
    if (found == state.outcomes.end()) state.outcomes.push_back({key, outcome});
    else found->outcome = outcome;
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
  // Reached only by a value without a row in the table. It would be stored as "work" and read back
  // as Work, so a new outcome needs its row.
  return "work";
}

// With no folder or no lock the entry is skipped and the caller is not told. The log is read and
// written back whole with one record added, under the lock so that two starts at once are both
// kept.
void LogStart(const StartedProcess& start) {
  const auto folder = MapOrCreateWindowsFolder(kLogFolder);
  if (!folder) return;
  StateLock lock(*folder, "commands");
  if (!lock.Held()) return;
  const std::string before = ReadStoreFile(*folder / kLogFile).value_or(std::string());
  WriteFileAtomically(*folder / kLogFile,
                      before + "[Start]\n" + FieldLine("File", start.file) + FieldLine("Parameters", start.parameters) +
                          "\n");
}

// Only file and parameters are logged, so the other fields keep their defaults. A value whose hex
// does not read becomes empty, and its record still counts as a start.
std::vector<StartedProcess> CommandLog() {
  const auto folder = MapWindowsPath(kLogFolder);
  const std::string text = folder ? ReadStoreFile(*folder / kLogFile).value_or(std::string()) : std::string();
  std::vector<StartedProcess> starts;
  for (const TextRecord& r : TextRecords(text, "Start")) {
    StartedProcess start;
    start.file = FieldValue(r, "File").value_or(u"");
    start.parameters = FieldValue(r, "Parameters").value_or(u"");
    starts.push_back(start);
  }
  return starts;
}
