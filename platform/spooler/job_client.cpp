/*
 * Identifies a process by pid and start time together, so that a reused pid is not mistaken for
 * the process that queued a job. The pair is written as text, parsed back and compared with what
 * the system reports now. A start time of 0 leaves the pid as the only evidence.
 */
#include "platform/spooler/sim/job_client.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/win/sim/text_lines.h"

namespace {

// The process's start time, field 22 of /proc/PID/stat; the fields are
// counted after the command name, which ends at the line's last ')'.
std::optional<unsigned long long> StartedOf(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  const size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(nameEnd + 1));
  constexpr int kFieldsBeforeStart = 19;  // state (field 3) to itrealvalue (field 21)
  std::string skipped;
  for (int i = 0; i < kFieldsBeforeStart && fields >> skipped; ++i) {
  }
  unsigned long long started = 0;
  if (!(fields >> started)) return std::nullopt;
  return started;
}

}  // namespace

JobClient ThisProcessAsJobClient() {
  const pid_t pid = getpid();
  return JobClient{pid, StartedOf(pid).value_or(0)};
}

std::string JobClientText(const JobClient& client) {
  return std::to_string(client.pid) + ':' + std::to_string(client.started);
}

std::optional<JobClient> ParseJobClient(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<pid_t> pid = WholeNumber<pid_t>(text.substr(0, colon));
  const std::optional<unsigned long long> started = WholeNumber<unsigned long long>(text.substr(colon + 1));
  // A start of 0 is accepted because ThisProcessAsJobClient can produce it; pids of 0 or below are
  // refused because kill would take them as process groups.
  if (!pid || *pid <= 0 || !started) return std::nullopt;
  return JobClient{*pid, *started};
}

bool JobClientEnded(const JobClient& client) {
  // Signal 0 only tests for existence. Other errors, such as EPERM, do not show that the process
  // is gone.
  if (kill(client.pid, 0) != 0 && errno == ESRCH) return true;
  if (client.started == 0) return false;
  const std::optional<unsigned long long> started = StartedOf(client.pid);
  return started && *started != client.started;
}
