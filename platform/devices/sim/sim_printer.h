// The printer at the far end of the USB pipes: its Wi-Fi module answers the
// tool's commands from its own settings. A script can make the next answers
// garbled, truncated, oversized, late or missing, as a real device may.
#pragma once

#include <string>
#include <string_view>

#include "platform/devices/sim/sim_printer_state.h"
#include "platform/win/types.h"

struct SimAnswer {
  bool answered = false;
  std::string bytes;
  DWORD delayMs = 0;
};

// One command through the printer: updates its state (settings, counters,
// script) and gives the answer.
SimAnswer AnswerCommand(SimPrinterState& state, std::string_view command);
