// The process that queued a job. The spooler forgets the job of a client
// that has ended without taking its job off the queue (interrupted, killed),
// so that a dead job never counts as one still printing.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

struct JobClient {
  pid_t pid = 0;
  // When the process started, in clock ticks after boot; tells a process
  // apart from a later one given the same id. 0 when unknown.
  unsigned long long started = 0;
};

JobClient ThisProcessAsJobClient();

// As the queue file keeps it: "PID:STARTED".
std::string JobClientText(const JobClient& client);
// Nothing when the text is not one JobClientText writes.
std::optional<JobClient> ParseJobClient(std::string_view text);

// Only a process known to be gone has ended: one that may still run (its
// details cannot be read) has not.
bool JobClientEnded(const JobClient& client);
