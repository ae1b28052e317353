// Paper names that --paper accepts, with the DEVMODE paper code and size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/types.h"

struct PaperChoice {
  SHORT dmPaper = 0;
  SHORT width = 0;   // 0.1 mm
  SHORT length = 0;  // 0.1 mm
};

// Names are matched without regard to case; nothing for an unknown name.
std::optional<PaperChoice> FindPaper(std::string_view name);

// The accepted names, comma-separated, for messages.
std::string PaperNames();
