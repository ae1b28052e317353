#include "tools/decode-jobstream/decode_jobstream_run.h"

#include "tools/decode-jobstream/job_pages.h"
#include "tools/decode-jobstream/jobstream_parse.h"
#include "tools/decode-jobstream/pbm_write.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

constexpr const char* kProgram = "decode-jobstream";

struct Options {
  std::string job;
  std::optional<std::filesystem::path> pagesDir;
};

std::optional<Options> ParseArgs(const std::vector<std::string>& args) {
  if (args.size() == 1 && !args[0].starts_with("--")) return Options{args[0], std::nullopt};
  if (args.size() == 3 && args[1] == "--pages" && !args[0].starts_with("--")) return Options{args[0], args[2]};
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return bytes;
}

std::string PageFileName(size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%03zu.pbm", number);
  return name;
}

// Decodes and writes every page; false when any page fails.
bool WritePages(const std::vector<JobRecord>& records, const std::filesystem::path& dir, std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    err << kProgram << ": cannot create " << dir.string() << ": " << ec.message() << '\n';
    return false;
  }
  bool allWritten = true;
  const std::vector<DecodedJbig> pages = DecodePages(records);
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string name = PageFileName(i + 1);
    const DecodedJbig& decoded = pages[i];
    if (!decoded.ok) {
      err << kProgram << ": page " << i + 1 << ": " << decoded.error << '\n';
      allWritten = false;
    } else if (!WritePbm(dir / name, decoded.image)) {
      err << kProgram << ": cannot write " << (dir / name).string() << '\n';
      allWritten = false;
    }
  }
  return allWritten;
}

}  // namespace

int RunDecodeJobstream(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto options = ParseArgs(args);
  if (!options) {
    err << "usage: " << kProgram << " JOB.prn [--pages DIR]\n";
    return 2;
  }
  const auto stream = ReadWholeFile(options->job);
  if (!stream) {
    err << kProgram << ": cannot read " << options->job << '\n';
    return 1;
  }
  const ParsedJobStream parsed = ParseJobStream(*stream);
  for (const JobRecord& record : parsed.records) out << DescribeRecord(record) << '\n';
  if (parsed.error) {
    err << kProgram << ": " << options->job << ": malformed record at byte offset " << parsed.error->offset << ": "
        << parsed.error->message << '\n';
    return 1;
  }
  if (options->pagesDir && !WritePages(parsed.records, *options->pagesDir, err)) return 1;
  return 0;
}
