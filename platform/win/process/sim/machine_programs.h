// What the simulated machine keeps of its programs across processes, as
// text under the machine root: the programs running now
// ("C:\Windows\System32\config\processes.txt", with the outcome each
// outside program is set to) and the log of every start
// ("C:\Windows\Logs\commands.log").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/process/sim/started_programs.h"
#include "platform/win/sim/store_refusal.h"
#include "platform/win/types.h"

struct RunningProcess {
  DWORD id = 0;
  std::u16string image;  // the file name as it is on disk
  std::u16string path;
};

std::vector<RunningProcess> RunningProcesses();
// Adds a running program; answers its id (0, with the last error set, when
// the machine's state could not be written, as for the two below: nothing
// was ended).
DWORD AddRunningProcess(std::u16string_view path);
bool EndRunningProcess(DWORD id);
// Ends every process of that image name (any case); answers how many.
size_t EndRunningProcessesNamed(std::u16string_view image);
void EndAllRunningProcesses();

// The outcome a person or a test set for an outside program, by its name
// without folder and ".exe" (any case); it overrides the model's own.
std::optional<ModelOutcome> MachineProgramOutcome(std::u16string_view name);
// False when the machine's state could not be written.
bool SetMachineProgramOutcome(std::u16string_view name, ModelOutcome outcome);
// "work", "nothing", "fail" and back.
std::optional<ModelOutcome> OutcomeFromText(std::string_view text);
const char* OutcomeText(ModelOutcome outcome);

// The programs' file ("[Process]" and "[Program]" records) read, or the
// first line that does not read; and the file after a change from read to
// now, in which only what changed is rewritten (a process is known by its
// id, a setting by its program's name). The machine's own calls refuse a
// file that does not read: the program ends, naming the line.
struct ProgramSetting {
  std::u16string name;
  ModelOutcome outcome;
};
struct ProgramsState {
  std::vector<RunningProcess> running;
  std::vector<ProgramSetting> outcomes;
};
struct ProgramsRead {
  ProgramsState state;
  std::optional<UnreadableLine> unreadable;
};
ProgramsRead ReadProgramsText(std::string_view text);
std::string ProgramsTextAfter(std::string_view text, const ProgramsState& read, const ProgramsState& now);

// Every start on this machine, oldest first, each with its program and its
// parameters as they were given.
void LogStart(const StartedProcess& start);
std::vector<StartedProcess> CommandLog();
