// What the machine does with the programs it is asked to start. Every start
// is recorded, in order, whichever call made it. A program with a model (by
// file name, without folder and ".exe", either case) does not run: the
// model's effect on the simulated machine is applied and gives the exit
// code, and each model can be switched to work, do nothing (exit code 0) or
// fail (its failure code, nothing applied). Any other program must exist on
// the machine; it is only recorded (exit code 0), or in Replace mode it
// takes over this process, which is how a tool restarts itself here.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

struct StartedProcess {
  std::u16string verb;  // the shell's verb; empty for CreateProcessW
  std::u16string file;  // the program as the caller named it
  std::u16string parameters;
  std::u16string directory;
  int show = 0;
};

// The words of a parameter text as a started program's argv holds them,
// read as the platform's command-line parser reads them: split at blanks
// and tabs outside double quotes, the quotes removed; 2n backslashes before
// a double quote are n backslashes and the quote opens or closes, 2n+1 are
// n backslashes and a double quote in the word; other backslashes stay.
std::vector<std::u16string> SplitParameters(std::u16string_view text);

enum class ProcessStartMode {
  Record,   // an unmodelled program is recorded and succeeds when it exists
  Replace,  // an unmodelled program replaces this process (nothing returns on success)
};
void SetProcessStartMode(ProcessStartMode mode);
const std::vector<StartedProcess>& StartedProcesses();

// Fail: the program runs and fails with its failure code; CannotStart: it
// does not start at all (how a person sets an outside program to fail).
enum class ModelOutcome { Work, DoNothing, Fail, CannotStart };

struct ProgramModel {
  // Applied when the model works; answers the exit code.
  std::function<DWORD(const StartedProcess&)> effect;
  ModelOutcome outcome = ModelOutcome::Work;
  DWORD failureCode = 1;
  // How long the program runs on the platform clock before it ends.
  DWORD runMs = 0;
};

// Replaces any model of the same program.
void SetProgramModel(std::u16string_view fileName, ProgramModel model);
// FALSE when the program has no model.
bool SetProgramOutcome(std::u16string_view fileName, ModelOutcome outcome);

// Forgets the record and the models, and goes back to Record mode.
void ResetStartedProcessesForTesting();

// The one road of every start: records it and answers whether the program
// started (last error ERROR_FILE_NOT_FOUND or ERROR_BAD_EXE_FORMAT if not)
// and, if so, its exit code.
struct ProgramRun {
  bool started = false;
  DWORD exitCode = 0;
  DWORD runMs = 0;
};
ProgramRun StartProgram(StartedProcess start);

// A new handle to a process that ends with exitCode runMs after now.
HANDLE NewProcessHandle(DWORD exitCode, DWORD runMs);
