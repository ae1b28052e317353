// print-document end to end: documents printed through the render plug-in
// into job stream files, read back the way the printer would: records
// checked, pages decoded with JBIG-KIT and compared pixel by pixel.
#include "tools/print-document/print_document_run.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/oemdev.h"
#include "drv2k/flow/job_turn.h"
#include "platform/spooler/jobs.h"
#include "platform/spooler/sim/job_queue.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "platform/win/sync.h"
#include "platform/win/strings.h"
#include "tests/drv2k/support/data_folder.h"
#include "tests/tools/support/pdf_of_pages.h"
#include "tests/tools/support/spawned_tool.h"
#include "tests/tools/support/stored_devmode.h"
#include "tools/decode-jobstream/job_pages.h"
#include "tools/decode-jobstream/jobstream_parse.h"
#include "tools/print-document/options.h"

// poppler looks fonts up through fontconfig, which keeps its configuration
// for the life of the process; the leak checker is told it is not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

namespace fs = std::filesystem;

std::string BuiltFile(const char* name) { return std::string(D47_BUILD_BIN_DIR) + "/" + name; }

std::string SourceFile(const char* name) { return std::string(D47_SOURCE_DIR) + "/" + name; }

using Drawing = std::function<bool(LONG x, LONG y)>;

// Black where drawn: a frame, a diagonal and a block in the top-left
// corner, so that any turn or mirror of the page shows.
bool Marks(LONG x, LONG y) { return (x < 40 && y < 16) || x == y || x == 0 || y == 0 || (x + y) % 97 == 0; }

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PrintDocument : public ::testing::Test {
 protected:
  fs::path File(const char* name) const { return root_.path() / name; }

  // Writes a PNM file of the given kind ('4', '5' or '6') with only black
  // and white pixels.
  fs::path WritePnm(char kind, LONG width, LONG height, const Drawing& drawn) {
    fs::path path = File(kind == '4' ? "page.pbm" : kind == '5' ? "page.pgm" : "page.ppm");
    std::ofstream out(path, std::ios::binary);
    out << 'P' << kind << '\n' << width << ' ' << height << '\n' << (kind == '4' ? "" : "255\n");
    for (LONG y = 0; y < height; ++y) {
      std::vector<char> row;
      if (kind == '4') row.assign(static_cast<size_t>((width + 7) / 8), 0);
      for (LONG x = 0; x < width; ++x) {
        bool black = drawn(x, y);
        if (kind == '4') row[static_cast<size_t>(x / 8)] |= static_cast<char>(black ? 0x80 >> (x % 8) : 0);
        if (kind == '5') row.push_back(black ? 0 : '\xFF');
        if (kind == '6') row.insert(row.end(), 3, black ? 0 : '\xFF');
      }
      out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    return path;
  }

  int Run(std::vector<std::string> args, std::ostream* progress = nullptr) {
    return RunWith({"--plugin", BuiltFile("D4710LW_DRV.dll")}, std::move(args), progress);
  }

  // With the options that choose the plug-in first.
  int RunWith(const std::vector<std::string>& plugin, std::vector<std::string> args,
              std::ostream* progress = nullptr) {
    args.insert(args.begin(), plugin.begin(), plugin.end());
    out_.str("");
    err_.str("");
    return RunPrintDocument(args, out_, err_, progress);
  }

  // The job's records; a malformed stream fails the test.
  std::vector<JobRecord> Records() {
    stream_ = ReadAll(Output());
    ParsedJobStream parsed = ParseJobStream(stream_);
    EXPECT_FALSE(parsed.error) << parsed.error->offset << ": " << parsed.error->message;
    return parsed.records;
  }

  std::string Output() const { return File("job.prn").string(); }

  // The job's records as texts ("key=value", or "data " and the bytes) and
  // its pages decoded, kept apart from the output file.
  struct PrintedJob {
    std::vector<std::string> records;
    std::vector<DecodedJbig> pages;
  };
  PrintedJob Printed() {
    PrintedJob job;
    const std::vector<JobRecord> records = Records();
    for (const JobRecord& record : records)
      job.records.push_back(record.isData ? "data " + std::string(record.data.begin(), record.data.end())
                                          : record.key + "=" + record.value);
    job.pages = DecodePages(records);
    return job;
  }

  ScopedMachineRoot root_;
  std::ostringstream out_;
  std::ostringstream err_;
  std::vector<uint8_t> stream_;
};

struct PixelCase {
  char kind;
  std::vector<std::string> options;
  LONG pageWidth;  // the printed raster
  LONG pageHeight;
  bool landscape;
};

class PrintedPixels : public PrintDocument, public ::testing::WithParamInterface<PixelCase> {};

// Only black and white pixels go through halftoning unchanged, so the
// printed page equals the picture exactly: placed at the top-left, cropped
// to the printable page, white elsewhere. A landscape picture lies on the
// paper turned a quarter turn, its top along the paper's left edge.
TEST_P(PrintedPixels, EqualTheBlackAndWhitePicture) {
  const PixelCase& c = GetParam();
  // Wider than an A4 page at 600 dpi, so that the crop shows too.
  const LONG width = 5000, height = 300;
  fs::path input = WritePnm(c.kind, width, height, Marks);
  std::vector<std::string> args = c.options;
  args.insert(args.end(), {input.string(), "-o", Output()});
  ASSERT_EQ(Run(args), 0) << err_.str();

  std::vector<DecodedJbig> pages = DecodePages(Records());
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_TRUE(pages[0].ok) << pages[0].error;
  const BilevelImage& page = pages[0].image;
  ASSERT_EQ(page.width, static_cast<unsigned long>(c.pageWidth));
  ASSERT_EQ(page.height, static_cast<unsigned long>(c.pageHeight));
  const LONG logicalWidth = c.landscape ? c.pageHeight : c.pageWidth;
  size_t differing = 0;
  for (LONG row = 0; row < c.pageHeight; ++row)
    for (LONG col = 0; col < c.pageWidth; ++col) {
      LONG x = c.landscape ? c.pageHeight - 1 - row : col;
      LONG y = c.landscape ? col : row;
      bool expected = x < width && x < logicalWidth && y < height && Marks(x, y);
      differing += page.Black(static_cast<unsigned long>(col), static_cast<unsigned long>(row)) != expected;
    }
  EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PrintedPixels,
    ::testing::Values(PixelCase{'4', {}, 4960, 7008, false},
                      PixelCase{'6', {"--band-rows", "100"}, 4960, 7008, false},
                      PixelCase{'5', {"--dpi", "1200", "--paper", "A5"}, 6976, 9920, false},
                      PixelCase{'4', {"--landscape"}, 4960, 7008, true},
                      PixelCase{'6', {"--landscape", "--band-rows", "96", "--paper", "Letter"}, 5088, 6592, true}),
    [](const ::testing::TestParamInfo<PixelCase>& info) { return "Case" + std::to_string(info.index); });

// A page far larger than the paper (200 inches square: too large to render
// whole at 1200 dpi) prints the part the paper shows, its top-left corner:
// here a black square of one inch.
TEST_F(PrintDocument, APdfPageLargerThanThePaperPrintsItsTopLeftCorner) {
  const fs::path input = File("huge.pdf");
  std::ofstream(input, std::ios::binary) << PdfOfPages(14400, {"0 g 0 14328 72 72 re f"});
  ASSERT_EQ(Run({"--dpi", "1200", input.string(), "-o", Output()}), 0) << err_.str();

  std::vector<DecodedJbig> pages = DecodePages(Records());
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_TRUE(pages[0].ok) << pages[0].error;
  const BilevelImage& page = pages[0].image;
  ASSERT_EQ(page.width, 9920u);
  ASSERT_EQ(page.height, 14016u);
  size_t differing = 0;
  for (unsigned long row = 0; row < page.height; ++row)
    for (unsigned long col = 0; col < page.width; ++col) differing += page.Black(col, row) != (col < 1200 && row < 1200);
  EXPECT_EQ(differing, 0u);
}

struct SequenceCase {
  std::string duplex;
  std::vector<std::string> sideEvents;  // per page, after the media size
};

std::string Text(const JobRecord& record) { return record.key + "=" + record.value; }

class TwoPageJob : public PrintDocument, public ::testing::WithParamInterface<SequenceCase> {};

// The job stream of a document holds its pages' records and nothing else:
// the host adds no records of its own, and every data record of a page is
// counted in the page's NumberOfDots.
// A duplex job's pages are odd and even by the job's page count, which the
// plug-in learns from the printer's queue.
TEST_P(TwoPageJob, HoldsEachPagesRecordsInOrder) {
  ASSERT_TRUE(SpoolerAddPrinter({u"Office", u"D4710LW", u"USB001", 0, {}}));
  std::ostringstream progress;
  ASSERT_EQ(Run({"--printer", "Office", "--duplex", GetParam().duplex, SourceFile("tests/fixtures/sample.pdf"), "-o",
                 Output()},
                &progress),
            0)
      << err_.str();
  EXPECT_TRUE(SpoolerListJobs(u"Office").empty()) << "a printed job leaves the queue";
  std::vector<JobRecord> records = Records();

  size_t i = 0;
  auto next = [&]() -> const JobRecord& {
    static const JobRecord none;
    return i < records.size() ? records[i++] : none;
  };
  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    const JobRecord& media = next();
    EXPECT_EQ(media.key, "MediaSize");
    EXPECT_EQ(media.value, "na_a4_210x297mm");
    if (!GetParam().sideEvents.empty()) {
      EXPECT_EQ(Text(next()), GetParam().sideEvents[static_cast<size_t>(page)]);
    }
    EXPECT_EQ(next().key, "Origin.Top");
    EXPECT_EQ(next().key, "Origin.Left");
    const JobRecord& width = next();
    EXPECT_EQ(width.key, "RasterObject.Width");
    EXPECT_EQ(width.value, "4960");
    const JobRecord& height = next();
    EXPECT_EQ(height.key, "RasterObject.Height");
    EXPECT_EQ(height.value, "7008");
    size_t dataBytes = 0, dataRecords = 0;
    while (i < records.size() && records[i].isData) dataBytes += records[i++].data.size(), ++dataRecords;
    EXPECT_GE(dataRecords, 1u);
    const JobRecord& dots = next();
    EXPECT_EQ(dots.key, "NumberOfDots");
    EXPECT_EQ(dots.value, std::to_string(dataBytes));
    EXPECT_EQ(Text(next()), "Event=EndOfPage");
  }
  EXPECT_EQ(Text(next()), "Event=EndOfJob");
  EXPECT_EQ(i, records.size()) << "records after the end of the job";

  for (const DecodedJbig& page : DecodePages(records)) EXPECT_TRUE(page.ok) << page.error;
  EXPECT_NE(progress.str().find("page 1 of 2"), std::string::npos);
  EXPECT_NE(progress.str().find("page 2 of 2"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Duplex, TwoPageJob,
                         ::testing::Values(SequenceCase{"none", {}},
                                           SequenceCase{"long", {"Event=OddPage", "Event=EvenPage"}}),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.duplex; });

// The driver makes no copies itself, so the document is printed N times
// over and the driver is told one copy (black and white only, so that the
// halftone screen's phase, which runs on from page to page, does not show).
// The job's page count on the queue counts every copy: a duplex job of
// three pages ends on an odd page.
TEST_F(PrintDocument, CopiesRepeatTheDocument) {
  CreateDataFolder();
  ASSERT_TRUE(SpoolerAddPrinter({u"Office", u"D4710LW", u"USB001", 0, {}}));
  const fs::path input = WritePnm('4', 300, 200, Marks);
  ASSERT_EQ(Run({"--printer", "Office", "--duplex", "long", "--copies", "3", input.string(), "-o", Output()}), 0)
      << err_.str();
  const std::vector<JobRecord> records = Records();
  const std::vector<std::vector<uint8_t>> rasters = PageRasters(records);
  ASSERT_EQ(rasters.size(), 3u);
  EXPECT_EQ(rasters[1], rasters[0]);
  EXPECT_EQ(rasters[2], rasters[0]);
  std::vector<std::string> events;
  for (const JobRecord& record : records)
    if (record.key == "Event") events.push_back(record.value);
  EXPECT_EQ(events, (std::vector<std::string>{"OddPage", "EndOfPage", "EvenPage", "EndOfPage", "OddPage", "EndOfPage",
                                              "EndOfJob"}));
  const std::string settings = ReadHostFile(*MapWindowsPath(kSettingsFile)).value_or("");
  EXPECT_NE(settings.find("\r\nCopies=1\r\n"), std::string::npos) << settings;
}

// Pages rendered ahead on any number of threads reach the plug-in in the
// same order with the same pixels: the job stream does not change.
TEST_F(PrintDocument, JobStreamIsTheSameForAnyNumberOfRenderingThreads) {
  const std::string input = SourceFile("tests/fixtures/sample.pdf");
  ASSERT_EQ(Run({"--jobs", "1", "--copies", "3", input, "-o", Output()}), 0) << err_.str();
  const std::vector<uint8_t> sequential = ReadAll(Output());
  ASSERT_EQ(PageRasters(Records()).size(), 6u);
  for (const char* jobs : {"2", "5", "16"}) {
    ASSERT_EQ(Run({"--jobs", jobs, "--copies", "3", input, "-o", Output()}), 0) << err_.str();
    EXPECT_TRUE(ReadAll(Output()) == sequential) << "--jobs " << jobs;
  }
}

// Each page is rendered once, whole, and Unidrv cuts it into bands of any
// height: the job stream depends on the document and the options, not on
// the height of the bands the host hands over.
TEST_F(PrintDocument, JobStreamIsTheSameForAnyBandHeight) {
  const std::string input = SourceFile("tests/fixtures/sample.pdf");
  ASSERT_EQ(Run({input, "-o", Output()}), 0) << err_.str();
  const std::vector<uint8_t> unidrvBands = ReadAll(Output());
  for (const char* rows : {"32", "1000"}) {
    ASSERT_EQ(Run({"--band-rows", rows, input, "-o", Output()}), 0) << err_.str();
    EXPECT_TRUE(ReadAll(Output()) == unidrvBands) << "--band-rows " << rows;
  }
}

// Without --jobs a processor renders pages, but no more renderers than keep
// the plug-in's thread busy, so that memory does not grow with the machine.
TEST(PrintDocumentOptions, DefaultRenderersFollowTheProcessorsUpToFour) {
  const std::pair<unsigned, int> cases[] = {{0, 1}, {1, 1}, {3, 3}, {4, 4}, {5, 4}, {32, 4}};
  for (const auto& [processors, jobs] : cases) EXPECT_EQ(DefaultJobs(processors), jobs) << processors;
}

// Progress names the page and the rate, and --quiet silences it.
TEST_F(PrintDocument, ProgressShowsPagesAndRateUnlessQuiet) {
  const std::string input = SourceFile("tests/fixtures/sample.pdf");
  std::ostringstream progress;
  ASSERT_EQ(Run({input, "-o", Output()}, &progress), 0) << err_.str();
  EXPECT_NE(progress.str().find("\rpage 1 of 2"), std::string::npos) << progress.str();
  EXPECT_NE(progress.str().find("\rpage 2 of 2, "), std::string::npos) << progress.str();
  EXPECT_NE(progress.str().find(" pages/s"), std::string::npos) << progress.str();
  std::ostringstream quiet;
  ASSERT_EQ(Run({"--quiet", input, "-o", Output()}, &quiet), 0) << err_.str();
  EXPECT_EQ(quiet.str(), "");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// A page that does not fit in the memory left fails the job with a clear
// message of one line, and nothing else on the terminal; the older output
// stays. Run in a child process whose address space is limited to what it
// already uses and a little more.
TEST_F(PrintDocument, PageWithoutMemoryFailsCleanly) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
  std::ofstream(Output(), std::ios::binary) << "older job";
  const fs::path message = File("message.txt");
  const fs::path terminal = File("terminal.txt");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (std::freopen(terminal.c_str(), "w", stderr) == nullptr) _exit(3);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (96 << 20);
    const rlimit address{limit, limit};
    setrlimit(RLIMIT_AS, &address);
    // A4 at 1200 dpi: a page of more than 400 MB.
    int status = Run({"--jobs", "2", "--dpi", "1200", SourceFile("tests/fixtures/sample.pdf"), "-o", Output()});
    std::ofstream(message) << err_.str();
    _exit(status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::vector<uint8_t> text = ReadAll(message);
  EXPECT_EQ(std::string(text.begin(), text.end()),
            "print-document: page 1 cannot be rendered: not enough memory\n");
  const std::vector<uint8_t> other = ReadAll(terminal);
  EXPECT_EQ(std::string(other.begin(), other.end()), "");
  EXPECT_EQ(ReadAll(Output()), std::vector<uint8_t>({'o', 'l', 'd', 'e', 'r', ' ', 'j', 'o', 'b'}));
}

// A printer's stored DEVMODE: the public part with the private part after it.
std::vector<BYTE> StoredDevmode(SHORT paper, SHORT width, SHORT length, SHORT orientation, SHORT topMargin,
                                SHORT manualDuplex = 0) {
  DEVMODEW dm{};
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmSize = sizeof dm;
  dm.dmOrientation = orientation;
  dm.dmPaperSize = paper;
  dm.dmPaperWidth = width;
  dm.dmPaperLength = length;
  dm.dmCopies = 1;
  dm.dmPrintQuality = dm.dmYResolution = 600;
  dm.dmColor = DMCOLOR_COLOR;
  dm.dmDuplex = DMDUP_SIMPLEX;
  OEMDEV record;
  record.Resolution = 600;
  record.ZoomRatio = 100;
  record.TopMargin = topMargin;
  record.DSided = manualDuplex;
  return StoredDevmodeBytes(dm, record);
}

// The printer's stored settings apply, and the command line's choices go
// over them.
TEST_F(PrintDocument, TakesThePrintersStoredSettings) {
  ASSERT_TRUE(SpoolerAddPrinter({u"Office", u"D4710LW", u"USB001", 0,
                                 StoredDevmode(DMPAPER_LETTER, 2159, 2794, DMORIENT_LANDSCAPE, 7)}));
  fs::path input = WritePnm('4', 64, 64, Marks);
  struct Case {
    std::vector<std::string> options;
    std::string media, top, width, height;
  } cases[] = {
      {{}, "na_LETTER_8.5x11in", "+70", "5088", "6592"},
      {{"--paper", "A5"}, "na_a5_148x210mm", "+70", "3488", "4960"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--printer", "Office"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {input.string(), "-o", Output()});
    ASSERT_EQ(Run(args), 0) << err_.str();
    std::vector<JobRecord> records = Records();
    ASSERT_GE(records.size(), 5u);
    EXPECT_EQ(records[0].value, c.media);
    EXPECT_EQ(records[1].value, c.top);
    EXPECT_EQ(records[3].value, c.width);
    EXPECT_EQ(records[4].value, c.height);
  }
}

// The network build prints the sample's two pages exactly as the USB build
// does, and its job stream differs only where its manual-duplex rule does:
// with the job's total unknown (1), the USB build adds the blank page after
// any number of pages, the network build only after an odd number.
TEST_F(PrintDocument, NetworkBuildPrintsTheUsbBuildsPages) {
  fs::create_directories(root_.path() / "C" / "Windows" / "Temp");
  for (SHORT manualDuplex : {0, 1}) {
    SCOPED_TRACE(manualDuplex ? "manual duplex" : "simplex");
    // A printer whose queue neither build counts.
    const std::u16string printer = manualDuplex ? u"Manual" : u"Simplex";
    ASSERT_TRUE(SpoolerAddPrinter({printer, u"Other", u"USB001", 0,
                                   StoredDevmode(DMPAPER_A4, 2100, 2970, DMORIENT_PORTRAIT, 0, manualDuplex)}));
    const std::vector<std::string> args = {"--printer", Utf16ToUtf8(printer),
                                           SourceFile("tests/fixtures/sample.pdf"), "-o", Output()};
    ASSERT_EQ(RunWith({"--network"}, args), 0) << err_.str();
    const PrintedJob network = Printed();
    ASSERT_EQ(Run(args), 0) << err_.str();
    PrintedJob usb = Printed();

    ASSERT_EQ(network.pages.size(), 2u);
    ASSERT_EQ(usb.pages.size(), manualDuplex ? 3u : 2u);
    for (size_t page = 0; page < network.pages.size(); ++page) {
      SCOPED_TRACE(page + 1);
      ASSERT_TRUE(usb.pages[page].ok && network.pages[page].ok);
      EXPECT_EQ(network.pages[page].image.width, usb.pages[page].image.width);
      EXPECT_EQ(network.pages[page].image.height, usb.pages[page].image.height);
      EXPECT_TRUE(network.pages[page].image.bits == usb.pages[page].image.bits) << "the pixels differ";
    }
    if (manualDuplex) {
      // The USB build's blank page: "Event=EvenPage", origins, compression,
      // width, height, planes, bits per pixel, its data and its end.
      const auto blank = usb.records.end() - 11;
      EXPECT_EQ(*blank, "Event=EvenPage");
      EXPECT_EQ(*(blank + 9), "Event=EndOfPage");
      usb.records.erase(blank, blank + 10);
    }
    EXPECT_EQ(network.records, usb.records);
  }
}

struct ErrorCase {
  std::string name;
  std::vector<std::string> args;  // INPUT stands for a file the case writes
  std::string input;              // the file's bytes
  int status;
  std::string message;
};

class PrintErrors : public PrintDocument, public ::testing::WithParamInterface<ErrorCase> {};

// Each error is one line naming the cause, with a non-zero status, and no
// job stream file is left behind.
TEST_P(PrintErrors, SayWhatIsWrongInOneLine) {
  const ErrorCase& c = GetParam();
  fs::path input = File("input.bin");
  std::ofstream(input, std::ios::binary) << c.input;
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(arg == "INPUT" ? input.string() : arg == "JOB" ? Output() : arg);

  EXPECT_EQ(Run(args), c.status);
  std::string err = err_.str();
  EXPECT_EQ(err.rfind("print-document: ", 0), 0u) << err;
  EXPECT_NE(err.find(c.message), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(fs::exists(Output()));
}

// A job that fails, before it starts writing or after its first page,
// leaves an older file of the same name alone and no file of its own.
TEST_F(PrintDocument, FailedJobKeepsAnOlderOutputFile) {
  const fs::path secondPageMissing = File("missing-page.pdf");
  std::ofstream(secondPageMissing, std::ios::binary) << PdfOfPages(200, {"0 g 0 0 72 72 re f"}, 2);
  struct Case {
    std::string input;
    std::string message;
  } cases[] = {
      {"no-such-file.pdf", "cannot read no-such-file.pdf"},
      {secondPageMissing.string(), "page 2 cannot be rendered"},
  };
  for (const Case& c : cases) {
    std::ofstream(Output(), std::ios::binary) << "older job";
    EXPECT_EQ(Run({c.input, "-o", Output()}), 1) << c.input;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_EQ(ReadAll(Output()), std::vector<uint8_t>({'o', 'l', 'd', 'e', 'r', ' ', 'j', 'o', 'b'})) << c.input;
    for (const fs::directory_entry& entry : fs::directory_iterator(root_.path()))
      EXPECT_EQ(entry.path().filename().string().find("job.prn."), std::string::npos) << entry.path();
  }
}

// What a path holds: a folder's names, or a file's bytes and permissions.
std::string Snapshot(const fs::path& path) {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status)) return "missing";
  std::string shot = std::to_string(static_cast<int>(status.permissions())) + ":";
  if (fs::is_directory(status)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) shot += entry.path().filename().string() + "/";
    return shot;
  }
  std::vector<uint8_t> bytes = ReadAll(path);
  return shot + std::string(bytes.begin(), bytes.end());
}

// Outputs that cannot take a job and a machine root that is a file: the
// run fails with one line naming the path, and every path stays as it was.
TEST_F(PrintDocument, RefusedOutputOrRootLeavesEveryPathAsItWas) {
  const fs::path input = WritePnm('4', 64, 64, Marks);
  const fs::path folder = File("folder"), readOnly = File("read-only.prn"), link = File("link.pbm"),
                 rootFile = File("root-file");
  fs::create_directory(folder);
  std::ofstream(folder / "kept", std::ios::binary) << "kept";
  std::ofstream(readOnly, std::ios::binary) << "the user's job";
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_hard_link(input, link);
  std::ofstream(rootFile, std::ios::binary) << "not a folder";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{input.string(), "-o", folder.string()}, "cannot write " + folder.string() + ": it is a folder"},
      {{input.string(), "-o", readOnly.string()}, "cannot write " + readOnly.string() + ": the file is read-only"},
      {{input.string(), "-o", input.string()}, "the output " + input.string() + " is the input file"},
      {{input.string(), "-o", link.string()}, "the output " + link.string() + " is the input file"},
      {{"--root", rootFile.string(), input.string(), "-o", Output()},
       "the machine root " + rootFile.string() + " is not a folder"},
  };
  const std::vector<fs::path> paths = {root_.path(), input, folder, readOnly, rootFile, Output()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> before;
    for (const fs::path& path : paths) before.push_back(Snapshot(path));
    EXPECT_EQ(Run(c.args), 1);
    EXPECT_EQ(err_.str(), "print-document: " + c.message + (c.message.ends_with("input file") ? "; name another output\n" : "\n"));
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(Snapshot(paths[i]), before[i]) << paths[i];
  }
}

// A root that does not exist yet is made a fresh machine, and the user is told.
TEST_F(PrintDocument, MissingRootIsMadeAndNamed) {
  const fs::path input = WritePnm('4', 64, 64, Marks);
  const fs::path fresh = File("fresh-machine");
  ASSERT_EQ(Run({"--root", fresh.string(), input.string(), "-o", Output()}), 0) << err_.str();
  EXPECT_EQ(err_.str(), "print-document: the machine root " + fresh.string() +
                            " does not exist; a fresh machine is made there\n");
  EXPECT_TRUE(fs::is_directory(fresh));
  EXPECT_EQ(Run({"--root", fresh.string(), input.string(), "-o", Output()}), 0) << err_.str();
  EXPECT_EQ(err_.str(), "");
}

// Whether file permissions stop this process (they do not stop the
// superuser): a folder without write permission takes no new file.
bool PermissionsBind(const fs::path& folder) {
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  const bool bind = !std::ofstream(folder / "probe");
  fs::permissions(folder, fs::perms::owner_all);
  fs::remove_all(folder);
  return bind;
}

// Starts print-document as a process of its own; its process id, or -1.
pid_t SpawnPrintDocument(const std::vector<std::string>& args, const ToolStreams& streams = {}) {
  return SpawnTool("print-document", args, streams);
}

// The name of the first file made in the watched folder whose name starts
// with prefix, waiting at most a minute (or the given time); empty when none
// came.
std::string AwaitNewFile(int watch, const std::string& prefix, int milliseconds = 60000) {
  alignas(inotify_event) char events[4096];
  pollfd ready{watch, POLLIN, 0};
  while (poll(&ready, 1, milliseconds) == 1) {
    const ssize_t got = read(watch, events, sizeof events);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->len > 0 && std::string(event->name).starts_with(prefix)) return event->name;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return "";
}

// "-o -" writes the job stream to standard output, as a filter does (never
// to a file named "-"); a closed standard output, or one that is the input
// file, is refused in one line.
TEST_F(PrintDocument, DashWritesTheJobToStandardOutput) {
  const fs::path input = WritePnm('4', 64, 64, Marks);
  ASSERT_EQ(Run({input.string(), "-o", Output()}), 0) << err_.str();
  const std::vector<uint8_t> job = ReadAll(Output());
  const std::vector<uint8_t> inputBytes = ReadAll(input);
  const fs::path captured = File("captured.prn"), errors = File("errors.txt");
  struct Case {
    ToolStreams::Output output;
    fs::path file;
    int status;
    std::string err;
  } cases[] = {
      {ToolStreams::Output::AppendedTo, captured, 0, ""},
      {ToolStreams::Output::Closed, {}, 1, "print-document: cannot write standard output: it is not open for writing\n"},
      {ToolStreams::Output::AppendedTo, input, 1,
       "print-document: standard output is the input file; name another output\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    fs::remove(errors);
    ToolStreams streams{c.output, c.file, errors, root_.path()};
    const pid_t printing = SpawnPrintDocument({"--root", root_.path().string(), input.string(), "-o", "-"}, streams);
    EXPECT_EQ(ExitStatus(printing), c.status);
    EXPECT_EQ(ReadHostFile(errors).value_or(""), c.err);
    EXPECT_FALSE(fs::exists(File("-")));
  }
  EXPECT_TRUE(ReadAll(captured) == job) << "standard output holds the job stream that -o FILE writes";
  EXPECT_TRUE(ReadAll(input) == inputBytes);
}

// A job interrupted by each of the four signals while it waits for its turn
// on the machine (the test holds the machine-wide job mutex), its temporary
// file written: print-document removes that file and exits with 128 + the
// signal, and the older output stays as it was.
TEST_F(PrintDocument, ASignalMidJobRemovesTheTemporaryFileAndLeavesTheOutput) {
  const fs::path input = WritePnm('4', 64, 64, Marks);
  std::ofstream(Output(), std::ios::binary) << "older job";
  HANDLE turn = CreateMutexW(nullptr, TRUE, kJobTurnMutex);
  ASSERT_NE(turn, nullptr);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(signal);
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, root_.path().c_str(), IN_CREATE), 0);
    const pid_t job = SpawnPrintDocument({"--root", root_.path().string(), input.string(), "-o", Output()});
    const std::string temporary = AwaitNewFile(watch, "job.prn.");
    close(watch);
    EXPECT_NE(temporary, "");
    kill(job, signal);
    EXPECT_EQ(ExitStatus(job), 128 + signal);
    EXPECT_FALSE(fs::exists(File(temporary.c_str())));
    EXPECT_EQ(ReadAll(Output()), std::vector<uint8_t>({'o', 'l', 'd', 'e', 'r', ' ', 'j', 'o', 'b'}));
  }
  ReleaseMutex(turn);
  CloseHandle(turn);
}

// A --printer job interrupted while it prints (here while it waits for its
// turn, queued) leaves the printer's queue as it found it: the next job on
// the machine is the first again, and a manual-duplex job without a printer
// counts its own pages, not the interrupted document's (two: even, so no
// blank page would be added).
TEST_F(PrintDocument, AnInterruptedPrinterJobLeavesTheQueue) {
  ASSERT_TRUE(SpoolerAddPrinter({u"D4710LW", u"D4710LW", u"USB001", 0, {}}));
  const fs::path two = File("two.pdf"), one = File("one.pdf");
  std::ofstream(two, std::ios::binary) << PdfOfPages(200, {"0 g 0 0 72 72 re f", "0 g 0 0 72 72 re f"});
  std::ofstream(one, std::ios::binary) << PdfOfPages(200, {"0 g 0 0 72 72 re f"});
  HANDLE turn = CreateMutexW(nullptr, TRUE, kJobTurnMutex);
  ASSERT_NE(turn, nullptr);
  const pid_t job =
      SpawnPrintDocument({"--root", root_.path().string(), "--printer", "D4710LW", two.string(), "-o", Output()});
  for (int wait = 0; wait < 6000 && SpoolerListJobs(u"D4710LW").empty(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::vector<SpoolerJob> queued = SpoolerListJobs(u"D4710LW");
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].totalPages, 2u);
  kill(job, SIGINT);
  EXPECT_EQ(ExitStatus(job), 128 + SIGINT);
  ReleaseMutex(turn);
  CloseHandle(turn);

  EXPECT_TRUE(SpoolerListJobs(u"D4710LW").empty());
  ASSERT_EQ(Run({"--manual-duplex", one.string(), "-o", Output()}), 0) << err_.str();
  std::vector<DecodedJbig> pages = DecodePages(Records());
  ASSERT_EQ(pages.size(), 2u) << "the blank page completes the one-page document";
  ASSERT_TRUE(pages[1].ok) << pages[1].error;
  EXPECT_TRUE(std::all_of(pages[1].image.bits.begin(), pages[1].image.bits.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(SpoolerAddJob({0, u"D4710LW", u"next", JOB_STATUS_SPOOLING, 1}), 1u);
}

// An input that changes while it prints (here while the job waits for its
// turn, the file opened and a PNM file read) ends the job with one line and
// exit 1, the older output kept and no temporary left; a file put in its
// place is not read at all: the job prints the file it opened.
TEST_F(PrintDocument, AnInputThatChangesWhilePrintingEndsTheJob) {
  const fs::path pnm = WritePnm('4', 1024, 1024, Marks);  // 128 KB: pages of memory beyond a half
  const fs::path pdf = File("two.pdf");
  std::ofstream(pdf, std::ios::binary) << PdfOfPages(595, {"0 g 72 500 200 50 re f", "0 g 72 300 200 50 re f"});
  const auto shorten = [](const fs::path& path) { fs::resize_file(path, fs::file_size(path) / 2); };
  const auto rewrite = [](const fs::path& path) {
    const std::vector<uint8_t> bytes = ReadAll(path);
    std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out).seekp(100) << "changed";
    ASSERT_EQ(fs::file_size(path), bytes.size());
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
  };
  const auto replace = [this](const fs::path& path) {
    std::ofstream(File("other"), std::ios::binary) << "P4\n8 1\n\x01";
    fs::rename(File("other"), path);
  };
  struct Case {
    const char* name;
    fs::path input;
    std::function<void(const fs::path&)> change;
    bool ends;
  } cases[] = {
      {"PNM shortened", pnm, shorten, true},
      {"PDF shortened", pdf, shorten, true},
      {"PDF cut to its header", pdf, [](const fs::path& path) { fs::resize_file(path, 16); }, true},
      {"PNM rewritten in place", pnm, rewrite, true},
      {"PNM replaced by another file", pnm, replace, false},
  };
  HANDLE turn = CreateMutexW(nullptr, TRUE, kJobTurnMutex);
  ASSERT_NE(turn, nullptr);
  const fs::path errors = File("errors.txt"), original = File("original");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::copy_file(c.input, original, fs::copy_options::overwrite_existing);
    ReleaseMutex(turn);
    ASSERT_EQ(Run({c.input.string(), "-o", File("unchanged.prn").string()}), 0) << err_.str();
    ASSERT_EQ(WaitForSingleObject(turn, INFINITE), WAIT_OBJECT_0);
    std::ofstream(Output(), std::ios::binary) << "older job";
    fs::remove(errors);
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, root_.path().c_str(), IN_CREATE), 0);
    const pid_t job = SpawnPrintDocument({"--root", root_.path().string(), c.input.string(), "-o", Output()},
                                         {ToolStreams::Output::Inherited, {}, errors, std::nullopt});
    const std::string temporary = AwaitNewFile(watch, "job.prn.");
    close(watch);
    ASSERT_NE(temporary, "");
    c.change(c.input);
    ReleaseMutex(turn);
    EXPECT_EQ(ExitStatus(job), c.ends ? 1 : 0);
    ASSERT_EQ(WaitForSingleObject(turn, INFINITE), WAIT_OBJECT_0);
    if (c.ends) {
      EXPECT_EQ(ReadHostFile(errors).value_or(""),
                "print-document: " + c.input.string() + " changed while it was printing; the job is not written\n");
      EXPECT_EQ(ReadAll(Output()), std::vector<uint8_t>({'o', 'l', 'd', 'e', 'r', ' ', 'j', 'o', 'b'}));
    } else {
      EXPECT_EQ(ReadHostFile(errors).value_or(""), "");
      EXPECT_TRUE(ReadAll(Output()) == ReadAll(File("unchanged.prn"))) << "the opened file printed";
    }
    EXPECT_FALSE(fs::exists(File(temporary.c_str())));
    fs::rename(original, c.input);
  }
  ReleaseMutex(turn);
  CloseHandle(turn);
}

// A queue file that cannot be read (a FIFO in its place) stops a --printer
// job with the store's one line and status 2, whether it was so before the
// job began or became so while the job waited for its turn: the job's
// temporary is removed, the older output stays, and the FIFO is not waited on.
TEST_F(PrintDocument, AnUnreadableQueueStopsTheJobWithoutItsTemporary) {
  ASSERT_TRUE(SpoolerAddPrinter({u"D4710LW", u"D4710LW", u"USB001", 0, {}}));
  const fs::path input = WritePnm('4', 64, 64, Marks);
  const std::optional<fs::path> queue = MapWindowsPath(u"C:\\Windows\\System32\\spool\\state\\jobs.txt");
  ASSERT_TRUE(queue);
  const fs::path errors = File("errors.txt");
  const auto fifoForQueue = [&] {
    fs::remove(*queue);
    ASSERT_EQ(mkfifo(queue->c_str(), 0600), 0);
  };
  HANDLE turn = CreateMutexW(nullptr, TRUE, kJobTurnMutex);
  ASSERT_NE(turn, nullptr);
  for (const bool meanwhile : {false, true}) {
    SCOPED_TRACE(meanwhile ? "while the job waits" : "before the job");
    std::ofstream(Output(), std::ios::binary) << "older job";
    fs::remove(errors);
    fs::remove(*queue);
    if (!meanwhile) fifoForQueue();
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, root_.path().c_str(), IN_CREATE), 0);
    const pid_t job = SpawnPrintDocument({"--root", root_.path().string(), "--printer", "D4710LW", input.string(), "-o",
                                          Output()},
                                         {ToolStreams::Output::Inherited, {}, errors, std::nullopt});
    if (meanwhile) {
      EXPECT_NE(AwaitNewFile(watch, "job.prn."), "");
      for (int wait = 0; wait < 6000 && SpoolerListJobs(u"D4710LW").empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      fifoForQueue();
    }
    ReleaseMutex(turn);
    EXPECT_EQ(ExitStatus(job), 2);
    if (!meanwhile) {
      EXPECT_EQ(AwaitNewFile(watch, "job.prn.", 0), "") << "stopped before it began the job";
    }
    close(watch);
    ASSERT_EQ(WaitForSingleObject(turn, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(ReadHostFile(errors).value_or(""),
              queue->string() + " cannot be read (it is a FIFO), so the program stopped without writing it\n");
    EXPECT_EQ(ReadAll(Output()), std::vector<uint8_t>({'o', 'l', 'd', 'e', 'r', ' ', 'j', 'o', 'b'}));
    for (const fs::directory_entry& entry : fs::directory_iterator(root_.path()))
      EXPECT_FALSE(entry.path().filename().string().starts_with("job.prn.")) << entry.path();
  }
  fs::remove(*queue);
  ReleaseMutex(turn);
  CloseHandle(turn);
}

// Two print-document processes on one machine at the same time, one printing
// a black page and one a white page: the plug-in's jobs take turns, so each
// job stream holds exactly its own page.
TEST_F(PrintDocument, TwoJobsAtOnceOnOneMachineKeepTheirOwnPages) {
  constexpr LONG kWidth = 4960, kHeight = 7008;  // A4 at 600 dpi: the whole printable page
  const fs::path black = File("black.pbm"), white = File("white.pbm");
  fs::rename(WritePnm('4', kWidth, kHeight, [](LONG, LONG) { return true; }), black);
  fs::rename(WritePnm('4', kWidth, kHeight, [](LONG, LONG) { return false; }), white);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string machine = File("machine").string();
    const pid_t first = SpawnPrintDocument({"--root", machine, black.string(), "-o", File("black.prn").string()});
    const pid_t second = SpawnPrintDocument({"--root", machine, white.string(), "-o", File("white.prn").string()});
    ASSERT_EQ(ExitStatus(first), 0);
    ASSERT_EQ(ExitStatus(second), 0);
    for (const auto& [job, allBlack] : {std::pair{"black.prn", true}, std::pair{"white.prn", false}}) {
      const std::vector<uint8_t> stream = ReadAll(File(job));
      const ParsedJobStream parsed = ParseJobStream(stream);
      ASSERT_FALSE(parsed.error) << job;
      const std::vector<DecodedJbig> pages = DecodePages(parsed.records);
      ASSERT_EQ(pages.size(), 1u) << job;
      ASSERT_TRUE(pages[0].ok) << pages[0].error;
      const BilevelImage& page = pages[0].image;
      ASSERT_EQ(page.width, static_cast<unsigned long>(kWidth));
      ASSERT_EQ(page.height, static_cast<unsigned long>(kHeight));
      const uint8_t everyPixel = allBlack ? 0xFF : 0x00;
      EXPECT_EQ(std::count(page.bits.begin(), page.bits.end(), everyPixel), static_cast<long>(page.bits.size())) << job;
    }
  }
}

// A machine whose Temp folder cannot take the plug-in's page files: the job
// stops at the page that cannot be written, the run fails naming that page
// (the manual-duplex blank page too) and the folder, leaves no job stream,
// and leaves the Temp folder's entries as they were.
class UnwritablePageFiles : public PrintDocument {
 protected:
  void ExpectFailureAt(const std::string& failingPage, const std::string& input,
                       const std::function<void()>& prepare, std::vector<std::string> args = {}) {
    fs::create_directories(temp_.parent_path());
    prepare();
    const std::string before = Snapshot(temp_);
    args.insert(args.end(), {"--root", machine_.string(), input, "-o", Output()});
    EXPECT_EQ(Run(args), 1);
    EXPECT_EQ(err_.str(), "print-document: the plug-in failed " + failingPage +
                              "; it needs to write its page files in " + temp_.string() +
                              ", a folder it can write to\n");
    EXPECT_FALSE(fs::exists(Output()));
    EXPECT_EQ(Snapshot(temp_), before);
    fs::permissions(machine_, fs::perms::owner_all, fs::perm_options::add);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(machine_))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(machine_);
  }

  const fs::path machine_ = File("machine");
  const fs::path temp_ = machine_ / "C" / "Windows" / "Temp";
};

TEST_F(UnwritablePageFiles, TheJobFailsAtThePageThatCannotBeWritten) {
  const std::string pnm = WritePnm('4', 64, 64, Marks).string();
  const std::string twoPages = SourceFile("tests/fixtures/sample.pdf");
  struct Case {
    const char* name;
    std::string input;
    std::function<void()> prepare;
    std::string failingPage;
    std::vector<std::string> options;
  } cases[] = {
      {"Temp is a file", pnm, [&] { std::ofstream(temp_) << "a file"; }, "page 1", {}},
      {"a folder named as the blank page's file", pnm, [&] { fs::create_directories(temp_ / "blankJbig-0.jbg"); },
       "the manual-duplex blank page at the end of the document", {"--manual-duplex"}},
      {"a read-only page file of the second page left in Temp", twoPages,
       [&] {
         fs::create_directories(temp_);
         std::ofstream(temp_ / "TempRedelseFile-1.bmp") << "older";
         fs::permissions(temp_ / "TempRedelseFile-1.bmp", fs::perms::owner_read);
       },
       "page 2", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFailureAt(c.failingPage, c.input, c.prepare, c.options);
  }
}

TEST_F(UnwritablePageFiles, AReadOnlyMachineRootFailsTheFirstPage) {
  if (!PermissionsBind(File("probe"))) GTEST_SKIP() << "the superuser, whom permissions do not stop, cannot try it";
  ExpectFailureAt("page 1", WritePnm('4', 64, 64, Marks).string(), [&] {
    fs::create_directories(temp_);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(machine_))
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
    fs::permissions(machine_, fs::perms::owner_write, fs::perm_options::remove);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintErrors,
    ::testing::Values(
        ErrorCase{"MissingInput", {"no-such-file.pdf", "-o", "JOB"}, "", 1, "cannot read no-such-file.pdf"},
        ErrorCase{"EmptyInput", {"INPUT", "-o", "JOB"}, "", 1, "cannot read"},
        ErrorCase{"NotADocument", {"INPUT", "-o", "JOB"}, "hello", 1, "neither a PDF nor a PNM"},
        ErrorCase{"TruncatedPnm", {"INPUT", "-o", "JOB"}, "P5\n10 10\n255\nabc", 1, "truncated PNM"},
        ErrorCase{"PnmHeaderWithoutSize", {"INPUT", "-o", "JOB"}, "P6\n# only a comment\n", 1, "malformed PNM"},
        ErrorCase{"DamagedPdf", {"INPUT", "-o", "JOB"}, "%PDF-1.4\ngarbage", 1, "not a readable PDF"},
        ErrorCase{"UnknownPaper", {"--paper", "A9", "INPUT", "-o", "JOB"}, "P4\n8 1\n\x01", 2, "unknown paper"},
        ErrorCase{"WrongDpi", {"--dpi", "300", "INPUT", "-o", "JOB"}, "P4\n8 1\n\x01", 2, "600 or 1200"},
        ErrorCase{"WrongJobs", {"--jobs", "0", "INPUT", "-o", "JOB"}, "P4\n8 1\n\x01", 2, "1 to 1024"},
        ErrorCase{"NoOutput", {"INPUT"}, "P4\n8 1\n\x01", 2, "-o JOB.prn"},
        ErrorCase{"PluginMissing", {"--plugin", "/no/such/plugin.dll", "INPUT", "-o", "JOB"}, "P4\n8 1\n\x01", 1,
                  "cannot load"},
        ErrorCase{"UnknownPrinter", {"--printer", "Nowhere", "INPUT", "-o", "JOB"}, "P4\n8 1\n\x01", 1,
                  "no printer named 'Nowhere' on the machine; a printer is added by the installer: plug one in "
                  "with 'sim-printer plug D471 004D', then run 'driver-setup install local'"},
        ErrorCase{"EmptyRoot", {"--root", "", "INPUT", "-o", "JOB"}, "P4\n8 1\n\x01", 2,
                  "wrong value '' for --root: an empty path names nothing"},
        ErrorCase{"EmptyPlugin", {"--plugin", "", "INPUT", "-o", "JOB"}, "P4\n8 1\n\x01", 2,
                  "wrong value '' for --plugin"},
        ErrorCase{"EmptyPluginToIdentify", {"--identify", "--plugin", ""}, "", 2, "wrong value '' for --plugin"},
        ErrorCase{"EmptyOutput", {"INPUT", "-o", ""}, "P4\n8 1\n\x01", 2, "wrong value '' for -o"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// Unbanded pages: the host halftones the page whole and the plug-in cuts it
// to the paper's printable page (A4 at 600 dpi: 4760 x 6814, sent 4768
// wide), losing 96 columns and 97 rows of the 4960 x 7008 surface; a
// landscape page (7008 x 4960) loses 96 columns and 100 rows and lies with
// its top along the paper's left edge.
TEST_F(PrintDocument, AnUnbandedPageIsCutToThePrintableArea) {
  struct Case {
    std::vector<std::string> options;
    LONG inputWidth, inputHeight;
    std::function<std::pair<LONG, LONG>(LONG col, LONG row)> source;  // the input pixel printed at (col, row)
  } cases[] = {
      {{"--unbanded"}, 4960, 400, [](LONG c, LONG r) { return std::pair{c + 96, r + 97}; }},
      {{"--unbanded", "--landscape"}, 7008, 300, [](LONG c, LONG r) { return std::pair{6909 - r, c + 100}; }},
  };
  for (const Case& c : cases) {
    fs::path input = WritePnm('4', c.inputWidth, c.inputHeight, Marks);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {input.string(), "-o", Output()});
    ASSERT_EQ(Run(args), 0) << err_.str();
    std::vector<JobRecord> records = Records();
    ASSERT_GE(records.size(), 6u);
    EXPECT_EQ(Text(records[0]), "MediaMode=false");
    EXPECT_EQ(Text(records[4]), "RasterObject.Width=4768");
    EXPECT_EQ(Text(records[5]), "RasterObject.Height=6814");
    std::vector<DecodedJbig> pages = DecodePages(records);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_TRUE(pages[0].ok) << pages[0].error;
    const BilevelImage& page = pages[0].image;
    ASSERT_EQ(page.width, 4768u);
    ASSERT_EQ(page.height, 6814u);
    size_t differing = 0;
    for (LONG row = 0; row < 6814; ++row)
      for (LONG col = 0; col < 4768; ++col) {
        const auto [x, y] = c.source(col, row);
        const bool expected = col < 4760 && x < c.inputWidth && y < c.inputHeight && Marks(x, y);
        differing += page.Black(static_cast<unsigned long>(col), static_cast<unsigned long>(row)) != expected;
      }
    EXPECT_EQ(differing, 0u) << c.options.back();
  }
}

// A4 settings of a printer with changes to its private part.
std::vector<BYTE> StoredA4With(const std::function<void(OEMDEV&)>& change) {
  std::vector<BYTE> bytes = StoredDevmode(DMPAPER_A4, 2100, 2970, DMORIENT_PORTRAIT, 5);
  const std::span<BYTE> privatePart = std::span<BYTE>(bytes).subspan(sizeof(DEVMODEW));
  OEMDEV record = OEMDEV::Decode(privatePart);
  change(record);
  record.EncodeInto(privatePart);
  return bytes;
}

class UnbandedSettings : public PrintDocument {
 protected:
  // A block of 400 x 400 pixels at the page's top left, printed unbanded on
  // a printer whose stored settings have the change; the decoded pages.
  std::vector<BilevelImage> Print(const std::function<void(OEMDEV&)>& change) {
    const std::u16string name = u"Printer" + Utf8ToUtf16(std::to_string(++printers_));
    EXPECT_TRUE(SpoolerAddPrinter({name, u"D4710LW", u"USB001", 0, StoredA4With(change)}));
    const fs::path input = WritePnm('4', 400, 400, [](LONG, LONG) { return true; });
    EXPECT_EQ(Run({"--unbanded", "--printer", Utf16ToUtf8(name), input.string(), "-o", Output()}), 0) << err_.str();
    std::vector<BilevelImage> pages;
    for (DecodedJbig& page : DecodePages(Records())) {
      EXPECT_TRUE(page.ok) << page.error;
      EXPECT_EQ(page.image.width, 4768u);
      EXPECT_EQ(page.image.height, 6814u);
      pages.push_back(std::move(page.image));
    }
    return pages;
  }

  static size_t BlackPixels(const BilevelImage& page) {
    size_t black = 0;
    for (unsigned long r = 0; r < page.height; ++r)
      for (unsigned long c = 0; c < page.width; ++c) black += page.Black(c, r);
    return black;
  }

  int printers_ = 0;
};

TEST_F(UnbandedSettings, PosterTilesAreEachAPage) {
  EXPECT_EQ(Print([](OEMDEV& r) { r.Poster = 1; }).size(), 2u);
  EXPECT_EQ(Print([](OEMDEV& r) { r.Poster = 2; }).size(), 4u);
}

TEST_F(UnbandedSettings, ZoomAbove150PercentZoomsAt150) {
  const auto zoomed = [&](SHORT ratio) {
    std::vector<BilevelImage> pages = Print([ratio](OEMDEV& r) {
      r.ZoomOptions = 1;
      r.ZoomRatio = ratio;
    });
    return pages.empty() ? std::vector<uint8_t>{} : pages[0].bits;
  };
  const std::vector<uint8_t> at150 = zoomed(150);
  EXPECT_EQ(zoomed(180), at150);
  EXPECT_NE(zoomed(120), at150);
}

// The block prints as columns 0..303 and rows 0..302; toner saving keeps the
// even columns of the odd rows: 152 x 151 of 304 x 303 pixels.
TEST_F(UnbandedSettings, TonerSavingKeepsAQuarterOfTheBlack) {
  std::vector<BilevelImage> full = Print([](OEMDEV&) {});
  std::vector<BilevelImage> saved = Print([](OEMDEV& r) { r.TonerSave = 1; });
  ASSERT_EQ(full.size(), 1u);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(BlackPixels(full[0]), 304u * 303u);
  EXPECT_EQ(BlackPixels(saved[0]), 152u * 151u);
  EXPECT_TRUE(saved[0].Black(0, 1) && !saved[0].Black(1, 1) && !saved[0].Black(0, 0));
}

TEST_F(UnbandedSettings, HalfTurnSetting) {
  std::vector<BilevelImage> upright = Print([](OEMDEV&) {});
  std::vector<BilevelImage> turned = Print([](OEMDEV& r) { r.Rotate180 = 1; });
  ASSERT_EQ(upright.size(), 1u);
  ASSERT_EQ(turned.size(), 1u);
  size_t differing = 0;
  for (unsigned long r = 0; r < 6814; ++r)
    for (unsigned long c = 0; c < 4760; ++c) differing += turned[0].Black(c, r) != upright[0].Black(4759 - c, 6813 - r);
  EXPECT_EQ(differing, 0u);
}

// Manual duplex: a document of three pages gets a white fourth page; the
// blank page has the last page's size.
TEST_F(PrintDocument, ManualDuplexCompletesAnOddJobWithAWhitePage) {
  const fs::path input = File("three.pdf");
  std::ofstream(input, std::ios::binary)
      << PdfOfPages(595, {"0 g 72 500 200 50 re f", "0 g 72 400 200 50 re f", "0 g 72 300 200 50 re f"});
  struct Case {
    std::vector<std::string> options;
    size_t pages;
    unsigned long width, height;
  } cases[] = {
      {{}, 3, 4960, 7008},
      {{"--manual-duplex"}, 4, 4960, 7008},
      {{"--manual-duplex", "--unbanded"}, 4, 4768, 6814},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {input.string(), "-o", Output()});
    ASSERT_EQ(Run(args), 0) << err_.str();
    std::vector<JobRecord> records = Records();
    std::vector<DecodedJbig> pages = DecodePages(records);
    ASSERT_EQ(pages.size(), c.pages) << c.options.size();
    for (const DecodedJbig& page : pages) {
      ASSERT_TRUE(page.ok) << page.error;
      EXPECT_EQ(page.image.width, c.width);
      EXPECT_EQ(page.image.height, c.height);
    }
    const BilevelImage& last = pages.back().image;
    const bool white = std::all_of(last.bits.begin(), last.bits.end(), [](uint8_t b) { return b == 0; });
    EXPECT_EQ(white, c.pages == 4) << c.options.size();
    const bool evenPage =
        std::any_of(records.begin(), records.end(), [](const JobRecord& r) { return Text(r) == "Event=EvenPage"; });
    EXPECT_EQ(evenPage, c.pages == 4);
  }
}

}  // namespace
