#include "tools/decode-jobstream/decode_jobstream_run.h"

#include "tools/decode-jobstream/job_pages.h"
#include "tools/decode-jobstream/jobstream_parse.h"
#include "tools/decode-jobstream/pbm_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {

constexpr const char* kProgram = "decode-jobstream";
constexpr const char* kUsage = "usage: decode-jobstream JOB.prn [--pages DIR]\n";

struct Options {
  bool help = false;
  std::string job;
  std::optional<std::filesystem::path> pagesDir;
};

std::optional<Options> ParseArgs(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) return Options{true, {}, std::nullopt};
  if (args.size() == 1 && !args[0].starts_with("--")) return Options{false, args[0], std::nullopt};
  if (args.size() == 3 && args[1] == "--pages" && !args[0].starts_with("--")) return Options{false, args[0], args[2]};
  return std::nullopt;
}

// The file's bytes; nothing, with the reason in *error, for a folder or a
// file that cannot be read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, std::string* error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info{};
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    *error = "it is a folder";
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[1 << 16];
  ssize_t got = fd < 0 ? -1 : 0;
  while (fd >= 0 && (got = read(fd, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  if (got < 0) *error = std::strerror(errno);
  if (fd >= 0) close(fd);
  if (got < 0) return std::nullopt;
  return bytes;
}

std::string PageFileName(size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%03zu.pbm", number);
  return name;
}

// The first page file the job would write that is there already: pages go
// only into files of their own, never over a file that someone else (or an
// earlier decoding) left in the folder.
std::optional<std::filesystem::path> TakenPageFile(const std::vector<JobRecord>& records,
                                                   const std::filesystem::path& dir) {
  const size_t pages = PageCount(records);
  for (size_t number = 1; number <= pages; ++number) {
    const std::filesystem::path file = dir / PageFileName(number);
    std::error_code ec;
    if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found) return file;
  }
  return std::nullopt;
}

// Checks each page's JBIG header against its size records and, with a
// folder, decodes and writes the pages one at a time; false when any page
// fails. A page that cannot be written (another writer's page took its name)
// ends the writing: the folder is no longer the job's alone.
bool CheckPages(const std::vector<JobRecord>& records, const std::string& job,
                const std::optional<std::filesystem::path>& dir, std::ostream& err) {
  std::error_code ec;
  if (dir) std::filesystem::create_directories(*dir, ec);
  if (ec) {
    err << kProgram << ": cannot create " << dir->string() << ": " << ec.message() << '\n';
    return false;
  }
  if (const std::optional<std::filesystem::path> taken = dir ? TakenPageFile(records, *dir) : std::nullopt) {
    err << kProgram << ": " << taken->string() << " is there already; name a new or empty folder for the pages\n";
    return false;
  }
  bool allWritten = true;
  bool writing = dir.has_value();
  ForEachPage(records, [&](const JobPage& page) {
    if (const std::optional<JobStreamError> size = PageSizeError(page)) {
      err << kProgram << ": " << job << ": at byte offset " << size->offset << ": page " << page.number << ": "
          << size->message << '\n';
      allWritten = false;
      return;
    }
    if (!writing) return;
    // Its size was checked above.
    const DecodedJbig decoded = DecodeJbig(page.raster);
    std::string error;
    if (!decoded.ok) {
      err << kProgram << ": page " << page.number << ": " << decoded.error << '\n';
      allWritten = false;
    } else if (!WritePbm(*dir / PageFileName(page.number), decoded.image, &error)) {
      err << kProgram << ": " << error << '\n';
      allWritten = writing = false;
    }
  });
  return allWritten;
}

void ReportMalformed(std::ostream& err, const std::string& job, const JobStreamError& error) {
  err << kProgram << ": " << job << ": malformed record at byte offset " << error.offset << ": " << error.message
      << '\n';
}

}  // namespace

int RunDecodeJobstream(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto options = ParseArgs(args);
  if (!options) {
    err << kUsage;
    return 2;
  }
  if (options->help) {
    out << kUsage;
    return 0;
  }
  std::string error;
  const auto stream = ReadWholeFile(options->job, &error);
  if (!stream) {
    err << kProgram << ": cannot read " << options->job << ": " << error << '\n';
    return 1;
  }
  const ParsedJobStream parsed = ParseJobStream(*stream);
  for (const JobRecord& record : parsed.records) out << DescribeRecord(record) << '\n';
  if (parsed.error) {
    ReportMalformed(err, options->job, *parsed.error);
    return 1;
  }
  bool ok = true;
  if (const std::optional<JobStreamError> end = JobEndError(parsed.records, stream->size())) {
    err << kProgram << ": " << options->job << ": at byte offset " << end->offset << ": " << end->message << '\n';
    ok = false;
  }
  if (!CheckPages(parsed.records, options->job, options->pagesDir, err)) ok = false;
  if (!out.flush()) {
    err << kProgram << ": cannot write the list of records to standard output\n";
    ok = false;
  }
  return ok ? 0 : 1;
}
