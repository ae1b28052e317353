// The tools run as programs of their own, as a person runs them: from the
// build's bin folder, with the test's environment.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

// Where the started program's standard output goes (the test's own, a
// file appended to, or nowhere: closed), where its standard error goes, and
// the folder it runs in.
struct ToolStreams {
  enum class Output { Inherited, AppendedTo, Closed } output = Output::Inherited;
  std::filesystem::path outputFile;
  std::optional<std::filesystem::path> errorFile;
  std::optional<std::filesystem::path> folder;
};

// Starts the tool (a file of the build's bin folder) with the arguments;
// its process id, or -1.
inline pid_t SpawnTool(const char* tool, const std::vector<std::string>& args, const ToolStreams& streams = {}) {
  std::vector<std::string> all = {std::string(D47_BUILD_BIN_DIR) + "/" + tool};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  constexpr int kAppend = O_WRONLY | O_CREAT | O_APPEND;
  if (streams.output == ToolStreams::Output::AppendedTo)
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, streams.outputFile.c_str(), kAppend, 0644);
  if (streams.output == ToolStreams::Output::Closed) posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  if (streams.errorFile) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, streams.errorFile->c_str(), kAppend, 0644);
  if (streams.folder) posix_spawn_file_actions_addchdir_np(&actions, streams.folder->c_str());
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return started ? pid : -1;
}

// The exit status of a started process; -1 when it did not exit.
inline int ExitStatus(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
