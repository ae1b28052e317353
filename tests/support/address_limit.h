// Steps of a test run in a child process whose address space is limited
// (RLIMIT_AS), so that memory runs out where the test wants it to. The
// address sanitizer reserves terabytes of shadow memory up front, so no
// limit can be set under it: those tests skip there.
#pragma once

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define D47_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define D47_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(D47_ADDRESS_SANITIZER)
inline constexpr bool kAddressLimitsWork = false;
#else
inline constexpr bool kAddressLimitsWork = true;
#endif

inline constexpr const char kNoAddressLimits[] =
    "the address sanitizer reserves more address space than any limit allows";

// The address space the calling process has mapped, in bytes.
inline size_t AddressSpaceInUse() {
  size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Limits the calling process's address space to what it uses now and room
// bytes more. The heap first gives back what it holds free, so that the
// room does not depend on what the process did before.
inline void LimitAddressSpaceTo(size_t room) {
  malloc_trim(0);
  const rlim_t limit = static_cast<rlim_t>(AddressSpaceInUse() + room);
  const rlimit address{limit, limit};
  setrlimit(RLIMIT_AS, &address);
}

// How a child ended: its exit status, or the negated signal that killed it.
inline int ChildEnd(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1000;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Runs body (returning an exit status) in a forked child that may map at
// most room bytes more than it had when it started; how the child ended.
template <class Body>
int InChildWithAddressRoom(size_t room, Body body) {
  const pid_t child = fork();
  if (child < 0) return -1000;
  if (child == 0) {
    LimitAddressSpaceTo(room);
    _exit(body());
  }
  return ChildEnd(child);
}

// Runs a program (argv[0] its path) with its address space limited to limit
// bytes, as `ulimit -v` would, its output and errors going to files; how
// it ended.
inline int RunWithAddressLimit(const std::vector<std::string>& argv, size_t limit, const std::filesystem::path& out,
                               const std::filesystem::path& err) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1000;
  if (child == 0) {
    const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (outFile < 0 || errFile < 0 || dup2(outFile, STDOUT_FILENO) < 0 || dup2(errFile, STDERR_FILENO) < 0) _exit(127);
    const rlimit address{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (setrlimit(RLIMIT_AS, &address) != 0) _exit(127);
    execv(args[0], args.data());
    _exit(127);
  }
  return ChildEnd(child);
}
