/*
 * Shows and changes the state of the simulated machine, one command per call. RunMachineCommand
 * matches the first word together with the word count, answers the short queries itself and leaves
 * the registry, diff and uninstall commands to the helpers. Results go to out and complaints to
 * err. A wrong command line gives 1, and a key, file, program or setting that can't be used gives
 * 2. For uninstall, the exit code is whatever RunUninstallProgram returns.
 */
#include "tools/machine/machine_command.h"

#include "platform/win/process/sim/machine_programs.h"
#include "platform/win/registry/sim/registry_sim.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/strings.h"
#include "tools/machine/snapshot.h"
#include "tools/machine/uninstall_entry.h"

#include <optional>

namespace {

constexpr char kUsage[] =
    "usage: machine commands | registry KEY | services | processes | program NAME work|nothing|fail\n"
    "       machine snapshot | diff BEFORE AFTER | uninstall NAME\n";

// A state without a case of its own, such as a paused service, is shown as stopped.
const char* StateName(DWORD state) {
  switch (state) {
    case SERVICE_START_PENDING:
      return "start-pending";
    case SERVICE_STOP_PENDING:
      return "stop-pending";
    case SERVICE_RUNNING:
      return "running";
    default:
      return "stopped";
  }
}

const char* StartTypeName(DWORD type) {
  // The order follows the Windows start types, 0 for boot to 4 for disabled, because the type is
  // the index: 2 gives "automatic". Larger values would be past the array and are shown as
  // "manual".
  constexpr const char* kNames[] = {"boot", "system", "automatic", "manual", "disabled"};
  return type <= SERVICE_DISABLED ? kNames[type] : "manual";
}

int ShowRegistry(const std::string& key, std::ostream& out, std::ostream& err) {
  RegistryKey root = LoadRegistry();
  const std::u16string path = FullRegistryPath(Utf8ToUtf16(key));
  // Points into root, so root must live until the key has been copied below.
  RegistryKey* found = FindRegistryKey(root, path);
  if (found == nullptr) {
    err << "machine: no registry key " << Utf16ToUtf8(path) << "\n";
    return 2;
  }
  // The key alone under a root of its own, named by its full path, with the
  // access list that applies to it.
  RegistryKey shown;
  shown.subkeys.push_back(*found);
  shown.subkeys.back().name = path;
  // Asked of the full tree, because the copy under shown has lost its parent keys. Renaming the
  // copy leaves root as it was.
  shown.subkeys.back().dacl = EffectiveDacl(root, path);
  out << RegistryToText(shown);
  return 0;
}

// An unreadable file gives no value, which ShowDiff can tell from a file without lines.
std::optional<std::vector<std::string>> SnapshotFile(const std::string& file) {
  const std::optional<std::string> text = ReadHostFile(file);
  if (!text) return std::nullopt;
  std::vector<std::string> lines;
  // The lines are copied into strings of their own, as text ends with this function.
  for (const std::string_view line : TextLines(*text)) lines.emplace_back(line);
  return lines;
}

int ShowDiff(const std::string& beforeFile, const std::string& afterFile, std::ostream& out, std::ostream& err) {
  const auto before = SnapshotFile(beforeFile);
  const auto after = SnapshotFile(afterFile);
  if (!before || !after) {
    // Names one file only: when neither can be read, it is the first.
    err << "machine: cannot read " << (before ? afterFile : beforeFile) << "\n";
    return 2;
  }
  const std::vector<std::string> lines = SnapshotDiff(*before, *after);
  for (const std::string& line : lines) out << line << '\n';
  // 0 for equal snapshots and 1 for different ones, with 2 kept for an unreadable file, as the
  // diff tool does.
  return lines.empty() ? 0 : 1;
}

int Uninstall(const std::string& name, std::ostream& err) {
  const auto program = UninstallProgram(Utf8ToUtf16(name));
  if (!program) {
    err << "machine: no installed program \"" << name << "\" names a program to run\n";
    return 2;
  }
  // The program's own answer is passed through, so a 2 from here need not mean that the name was
  // not found.
  return RunUninstallProgram(*program);
}

}  // namespace

int RunMachineCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  const std::string command = words.empty() ? "" : words[0];
  if (command == "commands" && words.size() == 1) {
    for (const StartedProcess& start : CommandLog()) {
      out << Utf16ToUtf8(start.file) << '\t' << Utf16ToUtf8(start.parameters) << '\n';
    }
    return 0;
  }
  if (command == "registry" && words.size() == 2) return ShowRegistry(words[1], out, err);
  if (command == "snapshot" && words.size() == 1) {
    const std::vector<std::string> lines = MachineSnapshot();
    // The lines are printed before the completeness check, so a partial snapshot still comes out
    // whole, with status 1 and a note on err.
    for (const std::string& line : lines) out << line << '\n';
    if (SnapshotComplete(lines)) return 0;
    err << "machine: some entries could not be read; they are listed as unreadable\n";
    return 1;
  }
  if (command == "diff" && words.size() == 3) return ShowDiff(words[1], words[2], out, err);
  if (command == "uninstall" && words.size() == 2) return Uninstall(words[1], err);
  if (command == "services" && words.size() == 1) {
    for (const ServiceRecord& s : LoadServices()) {
      std::string depends;
      // Each name brings its own leading space: A and B become " A B", printed as "depends on: A
      // B". A service without dependencies gets no fourth column.
      for (const auto& d : s.dependsOn) depends += " " + Utf16ToUtf8(d);
      out << Utf16ToUtf8(s.name) << '\t' << StateName(s.state) << '\t' << StartTypeName(s.startType)
          << (depends.empty() ? "" : "\tdepends on:" + depends) << '\n';
    }
    return 0;
  }
  if (command == "processes" && words.size() == 1) {
    for (const RunningProcess& p : RunningProcesses()) {
      out << p.id << '\t' << Utf16ToUtf8(p.image) << '\t' << Utf16ToUtf8(p.path) << '\n';
    }
    return 0;
  }
  if ((command == "--help" || command == "-h") && words.size() == 1) {
    out << kUsage;
    return 0;
  }
  if (command == "program" && words.size() == 3) {
    // A word that is no known outcome falls through to the usage text and 1; a known one that
    // can't be stored gives 2.
    if (const auto outcome = OutcomeFromText(words[2])) {
      if (SetMachineProgramOutcome(Utf8ToUtf16(words[1]), *outcome)) return 0;
      err << "machine: the setting could not be stored in C:\\Windows\\System32\\config\\processes.txt\n";
      return 2;
    }
  }
  err << kUsage;
  return 1;
}
