// Runs the program that an entry of the machine's list of installed
// software names as its UninstallString, as a person does from the list.
#pragma once

#include <optional>
#include <filesystem>
#include <string>

// The host file of the entry's UninstallString, from the 32-bit list first;
// nothing when there is no such entry or it names no file of the machine.
// Only a program path is taken (quotes around it allowed): an entry's
// arguments are not passed to a shell.
std::optional<std::filesystem::path> UninstallProgram(const std::u16string& entryName);

// Starts the program with the terminal's input and output and waits for
// it; its exit code, or -1 when it could not be run.
int RunUninstallProgram(const std::filesystem::path& program);
