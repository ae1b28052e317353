// A state file of the simulated machine that a person edited into something
// its store cannot read. Rather than write the file back without what it
// could not read, the store refuses to load it: the program ends, naming the
// file, the line and its text, and writes nothing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

struct UnreadableLine {
  size_t number = 0;  // from 1
  std::string text;
};

// The status a program ends with when a store refuses to load.
constexpr int kUnreadableStoreExitCode = 2;

[[noreturn]] void RefuseUnreadableStore(const std::filesystem::path& file, const UnreadableLine& line);

// The same for a store's file that is there but cannot be read at all
// (permission, a folder or a FIFO in its place, a loop of links, an I/O
// error): read as empty, the store would be written back without it.
[[noreturn]] void RefuseUnreadableFile(const std::filesystem::path& file, std::string_view reason);

// What a program undoes before a refusal ends it: a file it is writing and
// has not yet put in place. Called on the refusing thread while other threads
// may still run, so it only removes what is the program's own.
using RefusalCleanup = void (*)();
void SetRefusalCleanup(RefusalCleanup cleanup);

// Each store registers how it is read (once, when its library is loaded), and
// a program reads them all when it first opens the machine: a file that does
// not read then stops it before it has changed anything, rather than halfway
// through its work, and the refusal's words hold.
using StoreReader = void (*)();
bool RegisterStoreReader(StoreReader read);
void ReadEveryStore();
