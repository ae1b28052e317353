// The stand-in's own access to host files (state files, profile files,
// records of the machine): every store and tool reads and writes them here.
//
// A read tells a file that is not there (a fresh store) from one that is
// there but cannot be read. Only a regular file is ever opened: a folder, a
// FIFO, a socket or a device in the file's place is refused without being
// opened, so no read waits on a pipe, and a link to nothing or a loop of
// links is refused too (what it should name may only be out of reach).
//
// A write replaces the file at once: a temporary file beside it, flushed to
// the disk, then renamed over it and the folder flushed, so that other
// processes never see half a file and a power cut never leaves an empty one.
// Where the path is a symbolic link, the link's final target is replaced and
// the link stays. A folder or a read-only file is never replaced, nor is a
// device, FIFO or socket: the caller chooses to refuse those or to write into
// them.
#pragma once

#include "platform/win/errors.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

enum class HostFileOutcome { Read, Missing, Unreadable };

struct HostFileRead {
  HostFileOutcome outcome = HostFileOutcome::Missing;
  std::string bytes;            // the whole file, when read
  std::string reason;           // why it cannot be read, in a person's words
  DWORD error = ERROR_SUCCESS;  // the platform's error when it was not read
};

HostFileRead ReadHostFileOutcome(const std::filesystem::path& path);

// Why what mode describes (a folder, a FIFO, a socket, a device) is not a
// file to read or replace, in a person's words.
std::string NotAFileReason(mode_t mode);

// The file's bytes, or nothing with the last error set: ERROR_FILE_NOT_FOUND
// or ERROR_PATH_NOT_FOUND when it is not there, another error when it cannot
// be read.
std::optional<std::string> ReadHostFile(const std::filesystem::path& path);

// A state store's file: its bytes, or nothing when it is not there (the store
// is fresh). A file that is there but cannot be read ends the program with
// one line naming it and why, before the store writes anything.
std::optional<std::string> ReadStoreFile(const std::filesystem::path& path);

// What a write does where the path (or its link's target) is a device, FIFO
// or socket: fail with ERROR_ACCESS_DENIED, or write the bytes into it as a
// shell's redirection does.
enum class SpecialFiles { Refuse, WriteInto };

// False with the last error set when the file could not be written; the file
// is then as it was.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         SpecialFiles special = SpecialFiles::Refuse);
