// The address finder's own resources: the dialog that is never shown and
// the application icon.
#pragma once

#include "platform/win/types.h"

#include <string_view>

constexpr UINT IDD_IPFINDER_DIALOG = 102;
constexpr UINT IDR_MAINFRAME = 128;

// In the text form of platform/ui/resources.h.
std::string_view ProgramResourceText();
