// The spooler's state on the simulated machine: printers and user forms, each
// kept in a plain text file that every process of the machine shares.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/types.h"

struct StoredForm {
  std::u16string name;
  SIZEL size{};
  RECTL imageableArea{};
};

struct SpoolerState {
  std::vector<SpoolerPrinter> printers;
  std::vector<StoredForm> userForms;
  std::vector<SpoolerPort> ports;
};

// Reads the state; a missing or damaged file reads as no entries.
SpoolerState LoadSpoolerState();
// Runs change on the state under the machine's spooler lock and writes the
// state back when change answers TRUE. FALSE when the lock or write fails,
// or when change declines (its last error stands).
BOOL UpdateSpoolerState(const std::function<BOOL(SpoolerState&)>& change);


// Printer names are compared without regard to case.
const SpoolerPrinter* FindPrinterIn(const SpoolerState& state, std::u16string_view name);
