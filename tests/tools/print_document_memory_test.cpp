// print-document as shipped, run as a person would under `ulimit -v`: at any
// limit a job either prints whole, the same job stream as without a limit,
// or fails with its one line and exit status 1, leaving no temporary file
// and nothing else on the terminal; it never dies of a signal. Where one
// rendering thread prints, any number of them prints too.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/win/sim/testing.h"
#include "tests/support/address_limit.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Printed {
  int end = 0;  // exit status, or the negated signal
  std::string output;
  std::string errors;
  std::set<std::string> left;  // the files in the output folder
  std::string job;             // the job stream, when there is one
};

class LimitedPrint : public ::testing::TestWithParam<int> {
 protected:
  Printed Print(std::vector<std::string> options, size_t limit) {
    const fs::path folder = root_.path() / "out";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path job = folder / "job.prn";
    std::vector<std::string> argv = {std::string(D47_BUILD_BIN_DIR) + "/print-document", "--quiet"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {std::string(D47_SOURCE_DIR) + "/tests/fixtures/sample.pdf", "-o", job.string()});
    Printed printed;
    printed.end = RunWithAddressLimit(argv, limit, root_.path() / "stdout.txt", root_.path() / "stderr.txt");
    printed.output = ReadText(root_.path() / "stdout.txt");
    printed.errors = ReadText(root_.path() / "stderr.txt");
    for (const auto& entry : fs::directory_iterator(folder)) printed.left.insert(entry.path().filename().string());
    if (printed.left.contains("job.prn")) printed.job = ReadText(job);
    return printed;
  }

  ScopedMachineRoot root_;
};

TEST_P(LimitedPrint, PrintsWholeOrFailsWithItsOneLine) {
  if (!kAddressLimitsWork) GTEST_SKIP() << kNoAddressLimits;
  const Printed unlimited = Print({}, RLIM_INFINITY);
  ASSERT_EQ(unlimited.end, 0) << unlimited.errors;
  const size_t limit = static_cast<size_t>(GetParam()) << 20;
  bool oneThreadPrinted = false;
  for (const std::vector<std::string>& threads :
       {std::vector<std::string>{"--jobs", "1"}, std::vector<std::string>{}, std::vector<std::string>{"--jobs", "16"}}) {
    const std::string name = threads.empty() ? "the default threads" : "--jobs " + threads[1];
    SCOPED_TRACE(name);
    const Printed printed = Print(threads, limit);
    ASSERT_GE(printed.end, 0) << "killed by signal " << -printed.end << "; " << printed.errors;
    EXPECT_EQ(printed.output, "");
    if (printed.end == 0) {
      EXPECT_EQ(printed.errors, "");
      EXPECT_EQ(printed.left, std::set<std::string>{"job.prn"});
      EXPECT_TRUE(printed.job == unlimited.job) << "the job stream differs from the one printed without a limit";
    } else {
      EXPECT_EQ(printed.end, 1);
      EXPECT_THAT(printed.errors,
                  ::testing::MatchesRegex("print-document: page [0-9]+ cannot be rendered: not enough memory\n"));
      EXPECT_EQ(printed.left, std::set<std::string>{});
      EXPECT_FALSE(oneThreadPrinted) << name << " fails where one rendering thread prints";
    }
    if (threads.size() == 2 && threads[1] == "1") oneThreadPrinted = printed.end == 0;
  }
}

// In megabytes: below what poppler needs for an A4 page at 600 dpi, about
// where one thread starts to print, two where the plug-in's helper threads
// take the memory of its page buffers, and where more threads fit.
INSTANTIATE_TEST_SUITE_P(Limits, LimitedPrint, ::testing::Values(40, 180, 260, 315, 330, 380, 450, 800),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "MB"; });

}  // namespace
