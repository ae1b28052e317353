// The job queues of the stand-in spooler, kept in one text file of the
// machine's spooler state: one line per job, its fields separated by tabs.
#include "platform/spooler/jobs.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <utility>
#include <sstream>

#include "platform/spooler/sim/handles.h"
#include "platform/spooler/sim/info_buffer.h"
#include "platform/spooler/sim/job_client.h"
#include "platform/spooler/sim/job_queue.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/store_refusal.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/strings.h"
#include "platform/win/sync.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kJobsFile[] = u"C:\\Windows\\System32\\spool\\state\\jobs.txt";
constexpr char16_t kQueueMutex[] = u"SpoolerJobQueue";

// A change of the queue is load, change, store: one at a time on the
// machine, so that jobs queued side by side all stay, each with its own id.
class QueueLock {
 public:
  QueueLock() : mutex_(CreateMutexW(nullptr, FALSE, kQueueMutex)) {
    held_ = mutex_ != nullptr && WaitForSingleObject(mutex_, INFINITE) == WAIT_OBJECT_0;
  }
  ~QueueLock() {
    if (held_) ReleaseMutex(mutex_);
    if (mutex_ != nullptr) CloseHandle(mutex_);
  }
  QueueLock(const QueueLock&) = delete;
  QueueLock& operator=(const QueueLock&) = delete;
  bool Held() const { return held_; }

 private:
  HANDLE mutex_;
  bool held_ = false;
};

DWORD NumberField(std::string_view text) {
  DWORD value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// A text field cannot hold the separators of the file.
std::string TextField(std::u16string_view text) {
  std::string field = Utf16ToUtf8(text);
  std::replace_if(
      field.begin(), field.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return field;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// A job as the queue file keeps it: with the process that queued it, when
// the line names one (a line written by hand or by an older spooler does not).
struct QueuedJob {
  SpoolerJob job;
  std::optional<JobClient> client;
};

// The queue file: its jobs in queue order, and the lines that do not read
// as jobs, kept as they are when the queue is written back.
struct Queue {
  std::vector<QueuedJob> jobs;
  std::vector<std::string> unread;
};

// Line: id, status, total pages, printer, document and, when known, the
// process that queued the job.
Queue LoadQueue() {
  Queue queue;
  const auto file = MapWindowsPath(kJobsFile);
  if (!file) return queue;
  const std::string text = ReadStoreFile(*file).value_or(std::string());
  for (std::string_view line : TextLines(text)) {
    const auto fields = SplitTabs(line);
    const std::optional<JobClient> client = fields.size() == 6 ? ParseJobClient(fields[5]) : std::nullopt;
    if (fields.size() == 5 || client) {
      queue.jobs.push_back({{NumberField(fields[0]), Utf8ToUtf16(fields[3]), Utf8ToUtf16(fields[4]),
                             NumberField(fields[1]), NumberField(fields[2])},
                            client});
    } else if (!line.empty()) {
      queue.unread.emplace_back(line);
    }
  }
  return queue;
}

bool StoreQueue(const Queue& queue) {
  const auto file = MapWindowsPath(kJobsFile);
  if (!file) return false;
  std::error_code error;
  fs::create_directories(file->parent_path(), error);
  std::ostringstream out;
  for (const auto& [job, client] : queue.jobs) {
    out << job.id << '\t' << job.status << '\t' << job.totalPages << '\t' << TextField(job.printerName) << '\t'
        << TextField(job.document);
    if (client) out << '\t' << JobClientText(*client);
    out << '\n';
  }
  for (const std::string& line : queue.unread) out << line << '\n';
  return WriteFileAtomically(*file, out.str());
}

// The queue as it stands: the jobs of clients that ended without taking
// their job off are left out, as the spooler deletes the job of a client
// that died, and with the queue's lock held they leave the file too.
Queue LiveQueue(const QueueLock& lock) {
  Queue queue = LoadQueue();
  // Most jobs of a queue come from a few processes: each is looked up once.
  std::map<std::pair<pid_t, unsigned long long>, bool> endedClients;
  const auto ended = [&](const JobClient& client) {
    const auto [known, fresh] = endedClients.try_emplace({client.pid, client.started});
    if (fresh) known->second = JobClientEnded(client);
    return known->second;
  };
  if (std::erase_if(queue.jobs, [&](const QueuedJob& queued) { return queued.client && ended(*queued.client); }) > 0 &&
      lock.Held())
    StoreQueue(queue);
  return queue;
}

// Read when a program first opens the machine, so that a queue file that
// cannot be read stops it before it has begun a job.
[[maybe_unused]] const bool kReadOnOpen = RegisterStoreReader([] { LoadQueue(); });

JOB_INFO_2W Level2Of(const SpoolerJob& job, const SpoolerPrinter& printer, DWORD position, InfoPacker& packer) {
  JOB_INFO_2W info{};
  info.JobId = job.id;
  info.pPrinterName = packer.PutString(printer.name);
  info.pMachineName = packer.PutString(u"");
  info.pUserName = packer.PutString(u"");
  info.pDocument = packer.PutString(job.document);
  info.pNotifyName = packer.PutString(u"");
  info.pDatatype = packer.PutString(u"RAW");
  info.pPrintProcessor = packer.PutString(u"winprint");
  info.pParameters = packer.PutString(u"");
  info.pDriverName = packer.PutString(printer.driverName);
  info.pStatus = packer.PutString(u"");
  info.Status = job.status;
  info.Priority = 1;
  info.Position = position;
  info.TotalPages = job.totalPages;
  return info;
}

}  // namespace

BOOL EnumJobsW(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob, DWORD cbBuf, LPDWORD pcbNeeded,
               LPDWORD pcReturned) {
  const auto target = LookUpPrinterHandle(hPrinter);
  if (!target) return FALSE;
  if (pcbNeeded == nullptr || pcReturned == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (Level != 2 || target->server) return FailWith(ERROR_INVALID_LEVEL);
  const auto printer = SpoolerFindPrinter(target->printerName);
  if (!printer) return FailWith(ERROR_INVALID_PRINTER_NAME);
  const std::vector<SpoolerJob> queue = SpoolerListJobs(printer->name);
  const size_t first = std::min<size_t>(FirstJob, queue.size());
  const size_t count = std::min<size_t>(NoJobs, queue.size() - first);
  const BOOL packed = PackInfo(pJob, cbBuf, pcbNeeded, count, sizeof(JOB_INFO_2W), [&](InfoPacker& packer) {
    for (size_t i = 0; i < count; ++i) {
      packer.PutRecord(i, Level2Of(queue[first + i], *printer, static_cast<DWORD>(first + i + 1), packer));
    }
  });
  if (!packed) return FALSE;
  *pcReturned = static_cast<DWORD>(count);
  return TRUE;
}

DWORD SpoolerAddJob(const SpoolerJob& job) {
  if (!SpoolerFindPrinter(job.printerName)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return 0;
  }
  const QueueLock lock;
  if (!lock.Held()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  Queue queue = LiveQueue(lock);
  DWORD id = 1;
  for (const QueuedJob& queued : queue.jobs) id = std::max(id, queued.job.id + 1);
  queue.jobs.push_back({job, ThisProcessAsJobClient()});
  queue.jobs.back().job.id = id;
  if (!StoreQueue(queue)) {
    SetLastError(ERROR_WRITE_FAULT);
    return 0;
  }
  return id;
}

BOOL SpoolerRemoveJob(DWORD id) {
  const QueueLock lock;
  if (!lock.Held()) return FailWith(ERROR_ACCESS_DENIED);
  Queue queue = LiveQueue(lock);
  if (std::erase_if(queue.jobs, [id](const QueuedJob& queued) { return queued.job.id == id; }) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!StoreQueue(queue)) return FailWith(ERROR_WRITE_FAULT);
  return TRUE;
}

std::vector<SpoolerJob> SpoolerListJobs(std::u16string_view printerName) {
  const QueueLock lock;
  std::vector<SpoolerJob> jobs;
  for (const QueuedJob& queued : LiveQueue(lock).jobs) {
    if (EqualsNoCase(queued.job.printerName, printerName)) jobs.push_back(queued.job);
  }
  return jobs;
}
