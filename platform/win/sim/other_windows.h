// The top-level windows of other programs on the simulated desktop, kept by
// title in "windows.txt" under the machine root, one a line, so that the
// installer run as its own process sees the window Plug and Play opened.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::u16string> OtherProgramWindows();
void OpenOtherProgramWindow(std::u16string_view title);
// False when there is no window at that position.
bool CloseOtherProgramWindow(size_t index);

// The title of the system's window that asks for a new device's driver: the
// machine's setting [Desktop] NewHardwareTitle of "system.ini", by default
// the English title the package's texts name.
std::u16string NewHardwareWindowTitle();
void SetNewHardwareWindowTitle(std::u16string_view title);
