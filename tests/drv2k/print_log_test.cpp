// The print log: numbered step lines under [PRINTLOG] and page values under
// [INFO] of the file the job state names.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "drv2k/flow/job_state.h"
#include "drv2k/flow/print_log.h"
#include "drv2k/flow/test_reset.h"
#include "platform/win/files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/profile.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"
#include "tests/drv2k/support/data_folder.h"

namespace {

// The state is reset before and after each test, because the log path and the line number outlive
// a single job and would otherwise carry over into the next test.
class PrintLog : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRenderStateForTests();
    CreateDataFolder();
  }
  void TearDown() override { ResetRenderStateForTests(); }

  // Naming the file is all that turns logging on; the line number is not touched here.
  static void StartJob() { lstrcpyW(g_JobState.logPath, kPrintLogFile); }

  static std::string Read(LPCWSTR section, LPCWSTR key) {
    WCHAR value[260] = {};
    // The default text tells a key that is absent from one stored with an empty value.
    GetPrivateProfileStringW(section, key, u"<missing>", value, 260, kPrintLogFile);
    return Utf16ToUtf8(value);
  }

  // Reads the file directly instead of through the profile calls, so that section headers, line
  // order and leading spaces can be checked. Binary mode keeps the carriage returns, which are
  // removed here.
  std::vector<std::string> FileLines() const {
    std::ifstream file(*MapWindowsPath(kPrintLogFile), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  ScopedMachineRoot root;
};

TEST_F(PrintLog, LinesAreNumberedOnAcrossJobs) {
  StartJob();
  WritePrintLog(u"(1)OEMStartDoc");
  WritePrintLog(u"    job name is report");
  // A new job in the same loaded module goes on counting.
  StartJob();
  WritePrintLog(u"(1)OEMStartDoc");

  // The file as stored: the page lines keep their indent.
  EXPECT_EQ((std::vector<std::string>{"[PRINTLOG]", "1=(1)OEMStartDoc", "2=    job name is report",
                                      "3=(1)OEMStartDoc"}),
            FileLines());
}

// A dropped line must not use up a number: after "early" is lost, "first" is still stored under
// key 1.
TEST_F(PrintLog, LinesBeforeAnyLogFileIsNamedAreDroppedWithoutANumber) {
  WritePrintLog(u"early");
  WritePrintLogInfo(u"width", 2100);
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(kPrintLogFile));

  StartJob();
  WritePrintLog(u"first");
  EXPECT_EQ("first", Read(u"PRINTLOG", u"1"));
}

TEST_F(PrintLog, InfoValuesAreSignedDecimalText) {
  StartJob();
  // Covers both ends of the int range. The lowest value is written as a subtraction because
  // 2147483648 does not fit in an int.
  const std::pair<LPCWSTR, int> values[] = {
      {u"width", 2100}, {u"length", 2970}, {u"180", -1}, {u"Scale", 0}, {u"select", 2147483647},
      {u"PaperSize", -2147483647 - 1},
  };
  for (const auto& [key, value] : values) WritePrintLogInfo(key, value);
  EXPECT_EQ("2100", Read(u"INFO", u"width"));
  EXPECT_EQ("2970", Read(u"INFO", u"length"));
  EXPECT_EQ("-1", Read(u"INFO", u"180"));
  EXPECT_EQ("0", Read(u"INFO", u"Scale"));
  EXPECT_EQ("2147483647", Read(u"INFO", u"select"));
  EXPECT_EQ("-2147483648", Read(u"INFO", u"PaperSize"));
  // A second page overwrites the same keys.
  WritePrintLogInfo(u"width", 1480);
  EXPECT_EQ("1480", Read(u"INFO", u"width"));
}

}  // namespace
