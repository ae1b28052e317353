// Inside the facet: the handles of other programs' top-level windows. Each
// is its position in the desktop's list behind a tag that no window of this
// process can have, and answers only the messages the stand-in models.
#pragma once

#include <optional>

#include "platform/win/types.h"

HWND OtherProgramHandle(size_t index);
std::optional<size_t> OtherProgramIndex(HWND window);
