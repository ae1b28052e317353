// The programs as shipped, run under a file-size limit as a person's shell
// may set one: a write past it fails as a write error through the paths the
// programs have (the watermark dialog's message, the installer's failed step
// and its rollback, print-document's exit status), never ending a program
// with a half-written file left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "tests/support/things_in_place.h"
#include "tests/tools/support/shipped_program.h"

namespace {

namespace fs = std::filesystem;

const std::string kBin = D47_BUILD_BIN_DIR;
constexpr int kLimitBlocks = 100;
constexpr uintmax_t kLimitBytes = kLimitBlocks * 512;

// Every file under root that a write cut short (it stops at the limit) or
// that a writer left as its temporary.
std::string CutOrTemporaryFiles(const fs::path& root) {
  const std::regex temporary(R"(^\..*\.[A-Za-z0-9]{6}$|^WMK.*\.TMP$)", std::regex::icase);
  std::string found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (entry.file_size() == kLimitBytes || std::regex_search(name, temporary)) found += entry.path().string() + "\n";
  }
  return found;
}

TEST(ShippedUnderAFileSizeLimit, TheWatermarkDialogSaysItsWriteFailed) {
  ScopedMachineRoot root;
  ASSERT_TRUE(SpoolerAddPrinter({u"D4710LW", u"D4710LW", u"USB001", 0, {}}));
  ASSERT_TRUE(MapOrCreateWindowsFolder(u"C:\\Program Files (x86)\\VK\\D4710LW").has_value());
  const ShippedRun ran = RunShipped(root.path(), kBin + "/printing-preferences --printer D4710LW --show-hidden",
                                    "page 3\ncheck 1157\nclick 1158\ntype 1297 Draft\nenter\nok\n", kLimitBlocks);
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_NE(ran.output.find("message: ERROR!"), std::string::npos) << ran.output;
  EXPECT_EQ(CutOrTemporaryFiles(root.path()), "");
}

TEST(ShippedUnderAFileSizeLimit, TheInstallerFailsItsStepAndRollsBack) {
  ScopedMachineRoot root;
  ASSERT_EQ(RunShipped(root.path(), kBin + "/sim-printer plug D471 004D 0001 P1").status, 0);
  const ShippedRun ran =
      RunShipped(root.path(), "env D47_VIRTUAL_CLOCK=1 " + kBin + "/../package/Setup.exe",
                 TextOf(D47_SOURCE_DIR "/scripts/installer-walk/install-local.txt"), kLimitBlocks);
  EXPECT_EQ(ran.status, 1) << ran.output;
  EXPECT_NE(ran.output.find("\"The local printer installation failed.\""), std::string::npos) << ran.output;
  EXPECT_EQ(CutOrTemporaryFiles(root.path()), "");
  // Rolled back: no staged driver package, no printer.
  for (const auto& entry : fs::directory_iterator(root.path() / "C/Windows/INF")) {
    EXPECT_NE(entry.path().filename().string().rfind("oem", 0), 0u) << entry.path();
  }
  EXPECT_TRUE(SpoolerListPrinters().empty());
}

TEST(ShippedUnderAFileSizeLimit, PrintDocumentFailsAndLeavesNoTemporary) {
  ScopedMachineRoot root;
  const ShippedRun ran = RunShipped(
      root.path(), kBin + "/print-document --quiet " D47_SOURCE_DIR "/tests/fixtures/sample.pdf -o " +
                       (root.path() / "job.prn").string(),
      "", kLimitBlocks);
  EXPECT_EQ(ran.status, 1) << ran.output;
  std::string beside;
  for (const auto& entry : fs::directory_iterator(root.path())) {
    if (entry.path().filename().string().rfind("job.prn", 0) == 0) beside += entry.path().string() + "\n";
  }
  EXPECT_EQ(beside, "");
}

}  // namespace
