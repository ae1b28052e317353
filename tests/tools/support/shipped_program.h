// A built program run as a person runs it from a shell: on a machine root,
// its input from a text, optionally under a file-size limit, with a timeout
// so that a program waiting forever fails the test instead of holding it.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

struct ShippedRun {
  int status = -1;  // the exit status; -1 when a signal ended the program
  std::string output;
};

// The text in single quotes for the shell.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// limitBlocks, when not 0, is the shell's file-size limit in its blocks of
// 512 bytes.
inline ShippedRun RunShipped(const std::filesystem::path& root, const std::string& command,
                             const std::string& input = "", int limitBlocks = 0) {
  const std::string limit = limitBlocks != 0 ? "ulimit -f " + std::to_string(limitBlocks) + "; " : "";
  const std::string line = "printf '%s' " + ShellQuoted(input) + " | (" + limit + "D47_MACHINE_ROOT=" +
                           ShellQuoted(root.string()) + " exec timeout 120 " + command + ") 2>&1";
  ShippedRun ran;
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return ran;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.output.append(buffer, n);
  const int status = pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}
