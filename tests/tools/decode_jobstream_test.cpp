/*
 * Checks the job stream format from bytes in memory up to the finished tool. The first tests hand
 * strings to ParseJobStream and look at the records or the one error it gives back. The fixture's
 * tests write a job file into a temporary folder, run RunDecodeJobstream in this process with
 * string streams in place of standard output and error, and then compare exit status, listing,
 * messages and page files. One test starts decode-jobstream as two real processes, since it is
 * about two runs at once. Expected offsets are byte positions counted by hand from the literals,
 * so a change to a literal moves them.
 */
#include "tools/decode-jobstream/decode_jobstream_run.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "tests/drv2k/support/jobstream_fakes.h"
#include "tests/tools/support/spawned_tool.h"
#include "tools/decode-jobstream/jobstream_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::span<const uint8_t> Bytes(const std::string& s) {
  // The span looks into the string's own bytes and copies nothing, so the string has to outlive
  // each use of the span.
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string DataText(const JobRecord& r) { return std::string(r.data.begin(), r.data.end()); }

// An all-white 32 x 2 page: header (XD 32, YD 2, L0 2) and one empty stripe.
const std::string kWhitePage32x2("\x00\x00\x01\x00\x00\x00\x00\x20\x00\x00\x00\x02\x00\x00\x00\x02\x08\x00\x03\x1C"
                                 "\xFF\x02",
                                 22);
// The size records of that page, 44 bytes.
const std::string kSize32x2 = "RasterObject.Width=32;RasterObject.Height=2;";

// The payload ";=a=;" is made of the format's own separators, so it comes out whole only if the
// parser takes the announced five bytes by count and does not search for the next ';'.
TEST(ParseJobStream, SplitsTextAndCountedDataRecords) {
  const std::string stream = std::string("Event=StartOfJob;MediaSize=na_a4_210x297mm;RasterObject.Data#5=;=a=;;") +
                             "RasterObject.Planes=000000,1P0000;Event=EndOfPage;";
  const ParsedJobStream parsed = ParseJobStream(Bytes(stream));
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  ASSERT_EQ(parsed.records.size(), 5u);
  EXPECT_EQ(parsed.records[1].key, "MediaSize");
  EXPECT_EQ(parsed.records[1].value, "na_a4_210x297mm");
  // "Event=StartOfJob;" is 17 bytes long, so the record after it starts at offset 17.
  EXPECT_EQ(parsed.records[1].offset, 17u);
  EXPECT_TRUE(parsed.records[2].isData);
  EXPECT_EQ(parsed.records[2].key, "RasterObject.Data");
  EXPECT_EQ(DataText(parsed.records[2]), ";=a=;");
  EXPECT_EQ(parsed.records[3].value, "000000,1P0000");
  // The last record, "Event=EndOfPage;", is 16 bytes including its ';'. Its offset comes out right
  // only if the data record before it was stepped over by its full length.
  EXPECT_EQ(parsed.records[4].offset, stream.size() - 16);
  EXPECT_EQ(DescribeRecord(parsed.records[2]), "RasterObject.Data: 5 bytes");
  EXPECT_EQ(DescribeRecord(parsed.records[4]), "Event=EndOfPage;");
}

TEST(ParseJobStream, DescribesUnprintableTextBytesInHex) {
  // The length 9 counts J, o, b, the 0x1B byte, '=', a, the line feed, b and ';'. The line feed
  // belongs to the value and does not end the record.
  const ParsedJobStream parsed = ParseJobStream(Bytes(std::string("Job\x1B=a\nb;", 9)));
  ASSERT_EQ(parsed.records.size(), 1u);
  EXPECT_EQ(DescribeRecord(parsed.records[0]), "Job\\x1B=a\\x0Ab;");
}

TEST(ParseJobStream, MalformedRecordsAreReportedWithTheirOffset) {
  // A row holds the stream, how many good records come before the bad one, and the offset and text
  // of the error. Records read before the error are kept, so "A=1;" in front gives a count of 1.
  struct Case {
    std::string stream;
    size_t records;
    size_t offset;
    const char* message;
  };
  // Most errors point at the start of the bad record, which is 4 after "A=1;". A missing ';' after
  // counted data points at the byte where it should stand: 4 for "A=1;", 20 for
  // "RasterObject.Data#3=" and 3 for the data make 27. Without "A=1;" that is 23, the end of the
  // stream. The remaining bytes are counted after the '=', so "ab;" gives 3.
  const Case cases[] = {
      {"A=1;RasterObject.Data#4=ab;", 1, 4, "data record announces 4 bytes but only 3 remain"},
      {"A=1;RasterObject.Data#9=abc;B=2;", 1, 4, "data record announces 9 bytes but only 8 remain"},
      {"A=1;RasterObject.Data#3=abcB=2;", 1, 27, "data record of 3 bytes is not followed by ';'"},
      {"RasterObject.Data#3=abc", 0, 23, "data record of 3 bytes is not followed by ';'"},
      {"RasterObject.Data#x1=a;", 0, 0, "data record count \"x1\" is not a number"},
      {"RasterObject.Data#=;", 0, 0, "data record count \"\" is not a number"},
      {"A=1;B=2", 1, 4, "record is not ended by ';'"},
      {"A=1;B;C=3;", 1, 4, "record has no '=' before its ';'"},
      {"A=1;junk", 1, 4, "record has neither '=' nor ';'"},
      {"=1;", 0, 0, "record has an empty key"},
  };
  for (const Case& c : cases) {
    const ParsedJobStream parsed = ParseJobStream(Bytes(c.stream));
    ASSERT_TRUE(parsed.error) << c.stream;
    EXPECT_EQ(parsed.records.size(), c.records) << c.stream;
    EXPECT_EQ(parsed.error->offset, c.offset) << c.stream;
    EXPECT_EQ(parsed.error->message, c.message) << c.stream;
  }
}

// Gives each test a folder of its own and two string streams that stand for the tool's standard
// output and error.
class DecodeJobstreamTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the folders of different tests apart, so they do not meet each other's
    // job.prn or pages.
    dir_ = std::filesystem::temp_directory_path() /
           ("decode-jobstream-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that did not reach TearDown may have left. A leftover page file would make
    // the tool refuse to write.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes the bytes unchanged and returns the path. The stream is a temporary, so the file is
  // flushed and closed before the return and can be read at once. A second call with the same name
  // replaces the first job.
  std::string WriteJob(const std::string& bytes, const char* name = "job.prn") {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // The streams keep their text from one call to the next. A test that runs the tool several times
  // and compares a whole message has to empty them in between with str("").
  int Run(const std::vector<std::string>& args) { return RunDecodeJobstream(args, out_, err_); }

  std::filesystem::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(DecodeJobstreamTool, ListsRecordsAndWritesEachPageAsPbm) {
  // The second page's raster is split over two data records.
  const std::string job = "Event=StartOfJob;" + kSize32x2 + "RasterObject.Data#22=" + kWhitePage32x2 +
                          ";NumberOfDots=22;Event=EndOfPage;" + kSize32x2 + "RasterObject.Data#7=" +
                          kWhitePage32x2.substr(0, 7) + ";RasterObject.Data#15=" + kWhitePage32x2.substr(7) +
                          ";Event=EndOfPage;Event=EndOfJob;";
  // SetUp does not make this folder, so the run has to create it.
  const auto pages = dir_ / "pages";
  ASSERT_EQ(Run({WriteJob(job), "--pages", pages.string()}), 0) << err_.str();
  const std::string size = "RasterObject.Width=32;\nRasterObject.Height=2;\n";
  // Text records are listed as they stand, one to a line, while data records show their key and
  // byte count. The split raster therefore appears as two lines, 7 and 15 bytes, yet makes one
  // page.
  EXPECT_EQ(out_.str(), "Event=StartOfJob;\n" + size + "RasterObject.Data: 22 bytes\nNumberOfDots=22;\nEvent=EndOfPage;\n" +
                            size + "RasterObject.Data: 7 bytes\nRasterObject.Data: 15 bytes\nEvent=EndOfPage;\nEvent=EndOfJob;\n");
  // A row of 32 pixels takes 4 bytes, so two rows take 8. A zero bit is white in PBM.
  const std::string pbm = std::string("P4\n32 2\n") + std::string(8, '\0');
  for (const char* name : {"page-001.pbm", "page-002.pbm"}) {
    EXPECT_EQ(ReadHostFile(pages / name).value_or(""), pbm) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(pages / "page-003.pbm"));
  // Each page was put in place whole: no temporary file stays beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pages), {}), 2);
}

// Pages go only into files of their own: a page file that is there already
// (a person's file, a link, an earlier decoding, the job itself) stops the
// run before any page is written, and stays as it was.
TEST_F(DecodeJobstreamTool, PagesNeverReplaceAFileInTheFolder) {
  const std::string page = kSize32x2 + "RasterObject.Data#22=" + kWhitePage32x2 + ";Event=EndOfPage;";
  const std::string twoPages = page + page + "Event=EndOfJob;";
  const auto pages = dir_ / "pages";
  const std::string job = WriteJob(twoPages);
  // Each case puts something in the way inside the fresh pages folder, and taken names the page
  // file the message must then point at. With page-002.pbm taken, page 1 could still be written,
  // so this case shows that the names are checked before the first page goes out.
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* taken;
  } cases[] = {
      {"a person's second page", [&] { std::ofstream(pages / "page-002.pbm") << "mine"; }, "page-002.pbm"},
      {"a link to nowhere", [&] { std::filesystem::create_symlink(dir_ / "nowhere", pages / "page-001.pbm"); },
       "page-001.pbm"},
      {"an earlier decoding", [&] { ASSERT_EQ(Run({job, "--pages", pages.string()}), 0) << err_.str(); },
       "page-001.pbm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(pages);
    std::filesystem::create_directories(pages);
    c.prepare();
    std::vector<std::string> before;
    // A directory iterator gives entries in no set order, so both lists are sorted before they are
    // compared.
    for (const auto& entry : std::filesystem::directory_iterator(pages)) before.push_back(entry.path().string());
    std::sort(before.begin(), before.end());
    // Content is compared as well as names, because a file written over in place would leave the
    // list of names the same. "(no file)" stands for a path that gives nothing to read.
    const std::string linkOrFile = ReadHostFile(pages / c.taken).value_or("(no file)");
    // Drops the message of the case before, since the whole text is compared below.
    err_.str("");
    EXPECT_EQ(Run({job, "--pages", pages.string()}), 1);
    EXPECT_EQ(err_.str(), "decode-jobstream: " + (pages / c.taken).string() +
                              " is there already; name a new or empty folder for the pages\n");
    std::vector<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(pages)) after.push_back(entry.path().string());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(ReadHostFile(pages / c.taken).value_or("(no file)"), linkOrFile);
  }
  // The job itself, named as a page file, is not written over either.
  std::filesystem::remove_all(pages);
  std::filesystem::create_directories(pages);
  // Here the input file is also the first output file. Writing page 1 would destroy the job while
  // it is being decoded.
  std::filesystem::copy_file(job, pages / "page-001.pbm");
  EXPECT_EQ(Run({(pages / "page-001.pbm").string(), "--pages", pages.string()}), 1);
  EXPECT_EQ(ReadHostFile(pages / "page-001.pbm").value_or(""), twoPages);
  EXPECT_FALSE(std::filesystem::exists(pages / "page-002.pbm"));
}

// A job stream of the pages, each with its size records and its raster in one data record.
std::string JobOf(const std::vector<TestPage>& pages) {
  // The width is written as the row's bytes times eight, the same figure PbmOf puts in its header,
  // so that a decoded page can be compared byte for byte. The raster may hold any byte, ';'
  // included, because its record carries a count.
  std::string job;
  for (const TestPage& page : pages) {
    const std::vector<BYTE> jbig = EncodeToBytes(page);
    job += "RasterObject.Width=" + std::to_string(page.RowBytes() * 8) + ";RasterObject.Height=" +
           std::to_string(page.height) + ";RasterObject.Data#" + std::to_string(jbig.size()) + "=" +
           std::string(jbig.begin(), jbig.end()) + ";Event=EndOfPage;";
  }
  return job + "Event=EndOfJob;";
}

// A page as a binary PBM file holds it.
std::string PbmOf(const TestPage& page) {
  // The bits are copied as they are, which matches a P4 file as long as TestPage packs its rows as
  // PBM does, with a set bit for black.
  return "P4\n" + std::to_string(page.RowBytes() * 8) + " " + std::to_string(page.height) + "\n" +
         std::string(page.bits.begin(), page.bits.end());
}

// Two decodings started together into one new folder, a long job and a short
// one: one of them writes all its pages, the other stops at its first page
// (its page file is there already) with one line naming it, and the folder
// holds exactly the one job's pages, never a mix.
TEST_F(DecodeJobstreamTool, TwoDecodingsIntoOneFolderNeverMixTheirPages) {
  std::vector<TestPage> longJob, shortJob;
  // The multiplier n + 2 runs from 2 to 5, so the four long pages carry different patterns and a
  // page under the wrong number would show.
  for (LONG n = 0; n < 4; ++n)
    longJob.push_back(TestPage::Drawn(2496, 3508, [n](LONG x, LONG y) { return (x + y * (n + 2)) % 7 == 0; }));
  for (int n = 0; n < 2; ++n) shortJob.push_back(TestPage::Drawn(64, 64, [](LONG, LONG) { return true; }));
  const std::string jobs[] = {WriteJob(JobOf(longJob), "long.prn"), WriteJob(JobOf(shortJob), "short.prn")};
  // Kept in the same order as jobs, so that one index picks a job and the pages expected from it.
  const std::vector<TestPage>* pagesOf[] = {&longJob, &shortJob};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // A new folder for each round, since the pages of the round before would stop both runs.
    const auto pages = dir_ / ("pages-" + std::to_string(round));
    pid_t started[2];
    // Both processes are started before either is waited for, so that their work can overlap. Each
    // has its own error file, which lets the losing run's message be read alone; the listings go
    // to one shared file that is not checked.
    for (int i = 0; i < 2; ++i) {
      ToolStreams streams;
      streams.output = ToolStreams::Output::AppendedTo;
      streams.outputFile = dir_ / "listing";
      streams.errorFile = dir_ / ("errors-" + std::to_string(round) + "-" + std::to_string(i));
      started[i] = SpawnTool("decode-jobstream", {jobs[i], "--pages", pages.string()}, streams);
    }
    const int status[] = {ExitStatus(started[0]), ExitStatus(started[1])};
    // The comparisons add up as 0 or 1 each, so the sum is 1 when exactly one run succeeded. The
    // lines below rely on this to tell winner from loser.
    ASSERT_EQ((status[0] == 0) + (status[1] == 0), 1) << status[0] << " " << status[1];
    const int winner = status[0] == 0 ? 0 : 1;
    EXPECT_EQ(status[1 - winner], 1);
    const std::string error = ReadHostFile(dir_ / ("errors-" + std::to_string(round) + "-" + std::to_string(1 - winner))).value_or("");
    // "page-00" is the common start of the names page-001.pbm to page-009.pbm, so the check does
    // not depend on which page the loser stopped at.
    EXPECT_NE(error.find((pages / "page-00").string()), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    const std::vector<TestPage>& won = *pagesOf[winner];
    EXPECT_EQ(static_cast<size_t>(std::distance(std::filesystem::directory_iterator(pages), {})), won.size());
    for (size_t n = 0; n < won.size(); ++n) {
      const std::string name = "page-00" + std::to_string(n + 1) + ".pbm";
      // Compared inside EXPECT_TRUE so that a failure prints the page's name and not its bytes; a
      // long page has over a million of them.
      EXPECT_TRUE(ReadHostFile(pages / name).value_or("") == PbmOf(won[n])) << name;
    }
  }
}

TEST_F(DecodeJobstreamTool, MalformedStreamNamesTheOffsetAndFails) {
  // After the '=' there are the four bytes "abc;", fewer than the nine announced. The good record
  // before it is still listed, though the run fails.
  EXPECT_EQ(Run({WriteJob("A=1;RasterObject.Data#9=abc;")}), 1);
  EXPECT_EQ(out_.str(), "A=1;\n");
  EXPECT_NE(err_.str().find("malformed record at byte offset 4: data record announces 9 bytes but only 4 remain"),
            std::string::npos)
      << err_.str();
}

TEST_F(DecodeJobstreamTool, PageThatDoesNotDecodeFailsTheRun) {
  // The raster lacks the last of its 22 bytes: the 20-byte header is whole, but the stripe's
  // two-byte end marker is cut in half. The record's count agrees with the 21 bytes, so the stream
  // parses and the fault shows up in decoding.
  const std::string job =
      kSize32x2 + "RasterObject.Data#21=" + kWhitePage32x2.substr(0, 21) + ";NumberOfDots=21;Event=EndOfPage;";
  EXPECT_EQ(Run({WriteJob(job), "--pages", (dir_ / "pages").string()}), 1);
  EXPECT_NE(err_.str().find("page 1: JBIG data ends before the image is complete"), std::string::npos) << err_.str();
}

// A job must end with its end-of-job record, right after its last page.
TEST_F(DecodeJobstreamTool, JobThatEndsEarlyFailsWithTheOffset) {
  // The size records take 44 bytes, "RasterObject.Data#22=" 21, the raster 22, its ';' 1 and
  // "Event=EndOfPage;" 16, which makes 104.
  const std::string page = kSize32x2 + "RasterObject.Data#22=" + kWhitePage32x2 + ";Event=EndOfPage;";  // 104 bytes
  // The offsets build on the page's 104 bytes. "MediaSize=x;" adds 12 and opens another page, so
  // the end-of-job record at 116 comes too soon. "Event=EndOfJob;" adds 15, so a record after it
  // starts at 119.
  struct Case {
    std::string job;
    const char* message;
  } cases[] = {
      {"", "at byte offset 0: the job ends without Event=EndOfJob;"},
      {page, "at byte offset 104: the job ends without Event=EndOfJob;"},
      {page + "MediaSize=x;Event=EndOfJob;", "at byte offset 116: the job ends inside a page"},
      {page + "Event=EndOfJob;A=1;", "at byte offset 119: record after Event=EndOfJob;"},
  };
  for (const Case& c : cases) {
    err_.str("");
    EXPECT_EQ(Run({WriteJob(c.job)}), 1) << c.message;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
  }
  err_.str("");
  // The same page with a proper ending passes, which shows that the failures above come from the
  // ending alone.
  EXPECT_EQ(Run({WriteJob(page + "Event=EndOfJob;")}), 0) << err_.str();
}

// A page whose size records are damaged, repeated or missing, whose JBIG
// header claims another size than its records, or whose raster is too short
// to hold a header, fails the run whether or not its pages are written, at
// the byte offset of the damaged or repeated record, else of the page's
// raster (right after the records here); with a folder it is not decoded,
// so the decoder never allocates the image a header claims.
TEST_F(DecodeJobstreamTool, JbigSizeMustAgreeWithThePagesRecords) {
  std::string hugeHeader = kWhitePage32x2;
  // Bytes 4 to 11 of the header are the width and the height, four bytes each with the highest
  // first; 00 00 80 00 is 32768. At one bit a pixel such an image would take 128 MiB.
  hugeHeader.replace(4, 8, std::string("\x00\x00\x80\x00\x00\x00\x80\x00", 8));  // 32768 x 32768
  // Marks a case whose error belongs at the raster. No real offset has this value; the loop
  // replaces it with the length of the case's records.
  constexpr size_t kAtRaster = SIZE_MAX;
  // Explicit offsets name a record: 0 is the first, 22 the second after "RasterObject.Width=32;",
  // and 44 one that follows both size records. Sizes have to be plain decimal digits, so a sign, a
  // leading zero, a space or an empty value is refused, and so is 2147483648, one more than a
  // signed 32-bit number holds.
  struct Case {
    std::string records;
    std::string raster;
    std::string message;  // empty: the page passes
    size_t offset = kAtRaster;
  } cases[] = {
      {kSize32x2, kWhitePage32x2, ""},
      {"RasterObject.Height=2;RasterObject.Width=32;", kWhitePage32x2, ""},
      {"", kWhitePage32x2, "the page has no RasterObject.Width record"},
      {"RasterObject.Width=32;", kWhitePage32x2, "the page has no RasterObject.Height record"},
      {"RasterObject.Width=64;RasterObject.Height=2;", kWhitePage32x2,
       "JBIG image of 32 x 2 disagrees with the page's RasterObject.Width 64 and RasterObject.Height 2"},
      {"RasterObject.Width=31;RasterObject.Height=2;", kWhitePage32x2,
       "JBIG image of 32 x 2 disagrees with the page's RasterObject.Width 31 and RasterObject.Height 2"},
      {"RasterObject.Width=32;RasterObject.Height=3;", kWhitePage32x2, "JBIG image of 32 x 2 disagrees"},
      {"RasterObject.Width=4960;RasterObject.Height=7008;", hugeHeader, "JBIG image of 32768 x 32768 disagrees"},
      {kSize32x2, kWhitePage32x2.substr(0, 19), "the page's raster of 19 bytes holds no JBIG header"},
      {kSize32x2, "", "the page's raster of 0 bytes holds no JBIG header"},
      {"RasterObject.Width=abc;RasterObject.Height=2;", kWhitePage32x2,
       "the record RasterObject.Width=abc; holds no size", 0},
      {"RasterObject.Width=+32;RasterObject.Height=2;", kWhitePage32x2,
       "the record RasterObject.Width=+32; holds no size", 0},
      {"RasterObject.Width=-32;RasterObject.Height=2;", kWhitePage32x2, "the record RasterObject.Width=-32; holds no size", 0},
      {"RasterObject.Width=032;RasterObject.Height=2;", kWhitePage32x2, "the record RasterObject.Width=032; holds no size", 0},
      {"RasterObject.Width=;RasterObject.Height=2;", kWhitePage32x2, "the record RasterObject.Width=; holds no size", 0},
      {"RasterObject.Width=32 ;RasterObject.Height=2;", kWhitePage32x2, "the record RasterObject.Width=32 ; holds no size", 0},
      // 2^32 + 2 and 2^64 + 2: the right size once cut to 32 or 64 bits.
      {"RasterObject.Width=32;RasterObject.Height=4294967298;", kWhitePage32x2,
       "the record RasterObject.Height=4294967298; holds no size", 22},
      {"RasterObject.Width=32;RasterObject.Height=18446744073709551618;", kWhitePage32x2,
       "the record RasterObject.Height=18446744073709551618; holds no size", 22},
      {"RasterObject.Width=32;RasterObject.Height=10000000000000000000002;", kWhitePage32x2,
       "the record RasterObject.Height=10000000000000000000002; holds no size", 22},
      {"RasterObject.Width=32;RasterObject.Height=2147483648;", kWhitePage32x2,
       "the record RasterObject.Height=2147483648; holds no size", 22},
      {kSize32x2 + "RasterObject.Width=32;", kWhitePage32x2, "a second RasterObject.Width record in the page", 44},
      {kSize32x2 + "RasterObject.Height=7;", kWhitePage32x2, "a second RasterObject.Height record in the page", 44},
      // The first damaged record is the one named.
      {"RasterObject.Width=32;RasterObject.Height=x;RasterObject.Width=32;", kWhitePage32x2,
       "the record RasterObject.Height=x; holds no size", 22},
  };
  for (const Case& c : cases) {
    // An empty raster leaves the data record out altogether. The expected offset, the length of
    // the records, is then that of the end-of-page record.
    const std::string data = c.raster.empty() ? "" : "RasterObject.Data#" + std::to_string(c.raster.size()) + "=" + c.raster + ";";
    const std::string job = WriteJob(c.records + data + "Event=EndOfPage;Event=EndOfJob;");
    // The sizes are checked in a plain listing too, so both ways of running must give the same
    // status and message.
    for (const bool pages : {false, true}) {
      SCOPED_TRACE(c.records + (pages ? " with pages" : ""));
      err_.str("");
      std::vector<std::string> args = {job};
      if (pages) args.insert(args.end(), {"--pages", (dir_ / "pages").string()});
      EXPECT_EQ(Run(args), c.message.empty() ? 0 : 1);
      const size_t offset = c.offset == kAtRaster ? c.records.size() : c.offset;
      const std::string line = "decode-jobstream: " + job + ": at byte offset " + std::to_string(offset) + ": page 1: ";
      const std::string err = err_.str();
      if (c.message.empty()) {
        EXPECT_EQ(err, "");
      } else {
        // rfind with position 0 matches at the very start or not at all. This lets a case give
        // just the beginning of its message while the prefix with path and offset is still checked
        // in full.
        EXPECT_EQ(err.rfind(line + c.message, 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      }
      EXPECT_EQ(std::filesystem::exists(dir_ / "pages" / "page-001.pbm"), pages && c.message.empty());
      // A case that passes leaves page-001.pbm behind, and the next run into this folder would be
      // refused because of it.
      std::filesystem::remove_all(dir_ / "pages");
    }
  }
}

// A listing that cannot be written (standard output closed or full) is a
// failed run, not a silent one.
TEST_F(DecodeJobstreamTool, AListingThatCannotBeWrittenFailsTheRun) {
  const std::string job = WriteJob(kSize32x2 + "RasterObject.Data#22=" + kWhitePage32x2 + ";Event=EndOfPage;Event=EndOfJob;");
  // With badbit set beforehand, every write to this stream fails, as on a closed standard output.
  // The tool is called directly here because Run passes out_.
  std::ostringstream closed;
  closed.setstate(std::ios::badbit);
  EXPECT_EQ(RunDecodeJobstream({job}, closed, err_), 1);
  EXPECT_EQ(err_.str(), "decode-jobstream: cannot write the list of records to standard output\n");
  // The same job succeeds with a working stream, so the failure above was due to the listing and
  // not to the job.
  EXPECT_EQ(Run({job}), 0) << err_.str();
}

TEST_F(DecodeJobstreamTool, FolderOrHelp) {
  // The whole of out_ is compared with the usage line below, so this refused run must have written
  // nothing to it.
  EXPECT_EQ(Run({dir_.string()}), 1);
  EXPECT_EQ(err_.str(), "decode-jobstream: cannot read " + dir_.string() + ": it is a folder\n");
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_EQ(out_.str(), "usage: decode-jobstream JOB.prn [--pages DIR]\n");
}

TEST_F(DecodeJobstreamTool, WrongCommandLineOrMissingFile) {
  // Status 2 stands for a command line that does not fit the usage, here no job, --pages without a
  // folder, and --pages ahead of the job. A well-formed command whose job cannot be read gives 1.
  // The usage line goes to the error stream in these cases, but to the output when --help asks for
  // it.
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({"job.prn", "--pages"}), 2);
  EXPECT_EQ(Run({"--pages", "dir", "job.prn"}), 2);
  EXPECT_NE(err_.str().find("usage: decode-jobstream JOB.prn [--pages DIR]"), std::string::npos);
  EXPECT_EQ(Run({(dir_ / "missing.prn").string()}), 1);
  EXPECT_NE(err_.str().find("cannot read"), std::string::npos);
}

}  // namespace
