// The stand-in's own file access on host paths (state files, profile files):
// whole-file reads, and writes that replace the file at once (temporary file
// in the same folder, then rename) so that other processes never see half a
// file. Both set the last error on failure.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

std::optional<std::string> ReadHostFile(const std::filesystem::path& path);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
