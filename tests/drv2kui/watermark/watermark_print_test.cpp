// The watermark from the dialog's file to the printed page: a blank A4
// document printed at 600 dpi on a printer whose stored settings (the
// factory defaults) have the watermark on for the first page only, through
// the render plug-in, decoded as the printer would.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/oemdev_settings.h"
#include "drv2kui/watermark/watermark_bitmaps.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "tests/drv2kui/watermark/support/watermark_folder.h"
#include "tests/tools/support/pdf_of_pages.h"
#include "tests/tools/support/stored_devmode.h"
#include "tools/decode-jobstream/job_pages.h"
#include "tools/decode-jobstream/jobstream_parse.h"
#include "tools/print-document/job_settings.h"
#include "tools/print-document/print_document_run.h"

// poppler looks fonts up through fontconfig, which keeps its configuration
// for the life of the process; the leak checker is told it is not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

namespace fs = std::filesystem;

std::vector<BYTE> ReadHost(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WaterMarkPrint, TheFirstPageIsTheA4FileUprightAndTheSecondStaysWhite) {
  WaterMarkMachine machine;
  OEMDEV record;
  SetFactoryDefaults(record);
  record.wm.printing = 1;
  record.wm.firstonly = 1;
  StagedFiles files;
  ASSERT_EQ(SaveWaterMarkVA4(0, &record, files), 1);
  ASSERT_TRUE(files.PutInPlace());
  ASSERT_TRUE(
      SpoolerAddPrinter({u"Office", u"D4710LW", u"USB001", 0, StoredDevmodeBytes(DefaultDevmode(u"Office"), record)}));

  const fs::path input = machine.root.path() / "blank.pdf";
  const fs::path output = machine.root.path() / "job.prn";
  std::ofstream(input, std::ios::binary) << PdfOfPages(595, {"", ""});
  std::ostringstream out, err;
  ASSERT_EQ(RunPrintDocument({"--plugin", std::string(D47_BUILD_BIN_DIR) + "/D4710LW_DRV.dll", "--printer", "Office",
                              "--dpi", "600", input.string(), "-o", output.string()},
                             out, err, nullptr),
            0)
      << err.str();

  const std::vector<BYTE> stream = ReadHost(output);
  const ParsedJobStream parsed = ParseJobStream(stream);
  ASSERT_FALSE(parsed.error);
  const std::vector<DecodedJbig> pages = DecodePages(parsed.records);
  ASSERT_EQ(pages.size(), 2u);
  for (const DecodedJbig& page : pages) {
    ASSERT_TRUE(page.ok) << page.error;
    ASSERT_EQ(page.image.width, 4960u);
    ASSERT_EQ(page.image.height, 7008u);
  }

  const DrawnPicture watermark =
      ReadPicture({u"WaterMarkVA4.bmp", 4960, 7008, 2386, 3436, WaterMarkOrder::Turned, false});
  ASSERT_GT(watermark.InkBox().right, 0);
  size_t differing = 0, blackOnSecond = 0;
  for (LONG y = 0; y < 7008; ++y)
    for (LONG x = 0; x < 4960; ++x) {
      differing += pages[0].image.Black(static_cast<unsigned long>(x), static_cast<unsigned long>(y)) !=
                   watermark.Black(x, y);
      blackOnSecond += pages[1].image.Black(static_cast<unsigned long>(x), static_cast<unsigned long>(y));
    }
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(blackOnSecond, 0u);
}

}  // namespace
