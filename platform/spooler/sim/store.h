// The spooler's state on the simulated machine: printers and user forms, each
// kept in a plain text file that every process of the machine shares.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/sim/record_file.h"
#include "platform/win/types.h"

struct StoredForm {
  std::u16string name;
  SIZEL size{};
  RECTL imageableArea{};
};

// Each entity with the record of its state file that it was read from.
struct SpoolerState {
  std::vector<Stored<SpoolerPrinter>> printers;
  std::vector<Stored<StoredForm>> userForms;
  std::vector<Stored<SpoolerPort>> ports;
};

// Reads the state; missing files read as no entries. A file with a value
// that does not read is refused: the program ends, naming its line.
SpoolerState LoadSpoolerState();
// Runs change on the state under the machine's spooler lock and writes the
// state back when change answers TRUE, changing in the files only what
// changed (record_file.h). FALSE when the lock or write fails, or when change
// declines (its last error stands).
BOOL UpdateSpoolerState(const std::function<BOOL(SpoolerState&)>& change);

// The state files' texts ("printers.txt", "forms.txt", "ports.txt"), what
// the reader made of them, and the texts after a change from read to now:
// what LoadSpoolerState and UpdateSpoolerState do with the machine's files.
struct SpoolerFiles {
  std::string printers, forms, ports;
};
struct SpoolerUnreadable {
  const char* file;
  UnreadableLine line;
};
struct SpoolerRead {
  SpoolerState state;
  std::optional<SpoolerUnreadable> unreadable;  // the first line that does not read
};
SpoolerRead ReadSpoolerState(const SpoolerFiles& files);
SpoolerFiles SpoolerFilesAfter(const SpoolerFiles& files, const SpoolerState& read, const SpoolerState& now);

// Printer names are compared without regard to case.
const SpoolerPrinter* FindPrinterIn(const SpoolerState& state, std::u16string_view name);
