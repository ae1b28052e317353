/*
 * Exercises the functions that read and write INI files, comparing returned counts, buffers and
 * the exact bytes left on the host. Tests put raw bytes into s.ini under a temporary machine root,
 * call the functions with the Windows path of that same file, and read the bytes back. Together
 * they hold that a write changes no more lines than it must, that the file's encoding and damaged
 * parts survive it, and that concurrent writers lose no key.
 */
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/profile.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"
#include "tests/support/things_in_place.h"

#include <gtest/gtest.h>

#include <fstream>
#include <atomic>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The blanks around a value, both kinds of quotes, the empty value and the line without "=" each
// serve a read case below. Changing this text changes the expected counts and bytes of the tests
// that use it.
const std::string kSettings =
    "; written by the installer\r\n"
    "[DRVDRV]\r\n"
    "LANGUAGE = 2 \r\n"
    "Is2003=1\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Empty=\r\n"
    "\r\n"
    "[JobInfo]\r\n"
    "noequals line\r\n"
    "Copies=3\r\n";

class Profile : public ::testing::Test {
 protected:
  // Creates no folder, so the one in the path must already exist under the root. The default host
  // path and kFile name the same file and must change together.
  void Put(const std::string& bytes, const char* host = "C/Program Files (x86)/s.ini") {
    std::ofstream(root_.path() / host, std::ios::binary) << bytes;
  }
  // A file that cannot be read gives an empty string, so this alone does not tell a missing file
  // from an empty one.
  std::string Bytes(const char* host = "C/Program Files (x86)/s.ini") {
    return ReadHostFile(root_.path() / host).value_or("");
  }
  static constexpr const WCHAR* kFile = u"C:\\Program Files (x86)\\s.ini";
  ScopedMachineRoot root_;
};

// Writes no byte-order mark; callers put it in front. U+4E2D becomes 2D 4E in little endian and 4E
// 2D in big endian.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string out;
  for (char16_t c : text) {
    const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  }
  return out;
}

struct ReadCase {
  const WCHAR* section;
  const WCHAR* key;
  const WCHAR* fallback;
  DWORD size;
  std::u16string expected;  // the buffer up to the returned count plus its terminators
  DWORD result;
};

}  // namespace

TEST_F(Profile, ReadsValuesListsAndDefaultsWithThePlatformsCounts) {
  Put(kSettings);
  // The count leaves out the final terminator. A list ends in two, and its count includes the one
  // after each name: DRVDRV and JobInfo give 7 + 8 = 15. Cut to size 10, it keeps DRVDRV, its
  // terminator and J, so 8. An empty value counts as found and does not bring the fallback, a
  // fallback loses its trailing blanks, and a line without "=" is neither a key nor listed.
  const ReadCase cases[] = {
      {u"DRVDRV", u"LANGUAGE", u"", 32, std::u16string(u"2\0", 2), 1},
      {u"drvdrv", u"language", u"", 32, std::u16string(u"2\0", 2), 1},
      {u" DRVDRV ", u" LANGUAGE ", u"", 32, std::u16string(u"2\0", 2), 1},
      {u"DRVDRV", u"Quoted", u"", 32, std::u16string(u"  spaced  \0", 11), 10},
      {u"DRVDRV", u"Single", u"", 32, std::u16string(u"x\0", 2), 1},
      {u"DRVDRV", u"Empty", u"dflt", 32, std::u16string(u"\0", 1), 0},
      {u"DRVDRV", u"Missing", u"dflt  ", 32, std::u16string(u"dflt\0", 5), 4},
      {u"DRVDRV", u"Missing", nullptr, 32, std::u16string(u"\0", 1), 0},
      {u"Nope", u"Copies", u"7", 32, std::u16string(u"7\0", 2), 1},
      {u"JobInfo", u"Copies", u"", 32, std::u16string(u"3\0", 2), 1},
      {u"JobInfo", u"noequals line", u"d", 32, std::u16string(u"d\0", 2), 1},
      {u"DRVDRV", u"Quoted", u"", 5, std::u16string(u"  sp\0", 5), 4},  // cut value: size - 1
      {u"DRVDRV", u"Missing", u"abcdef", 4, std::u16string(u"abc\0", 4), 3},
      {nullptr, nullptr, u"", 32, std::u16string(u"DRVDRV\0JobInfo\0\0", 16), 15},
      {nullptr, nullptr, u"", 10, std::u16string(u"DRVDRV\0J\0\0", 10), 8},  // cut list: size - 2
      {u"DRVDRV", nullptr, u"", 64, std::u16string(u"LANGUAGE\0Is2003\0Quoted\0Single\0Empty\0\0", 37), 36},
      {u"JobInfo", nullptr, u"", 64, std::u16string(u"Copies\0\0", 8), 7},
      {u"Nope", nullptr, u"dflt", 64, std::u16string(u"dflt\0", 5), 4},
      {u"DRVDRV", nullptr, u"", 12, std::u16string(u"LANGUAGE\0I\0\0", 12), 10},
  };
  for (const auto& c : cases) {
    // 80 units exceed the largest size used, 64, so the unit just past the given size can be
    // checked without leaving the buffer.
    std::u16string buffer(80, u'#');
    const DWORD n = GetPrivateProfileStringW(c.section, c.key, c.fallback, buffer.data(), c.size, kFile);
    const std::string label = Utf16ToUtf8(WideView(c.section)) + "/" + Utf16ToUtf8(WideView(c.key));
    EXPECT_EQ(n, c.result) << label;
    EXPECT_EQ(buffer.substr(0, c.expected.size()), c.expected) << label;
    EXPECT_EQ(buffer[c.size], u'#') << label;  // nothing past the given size
  }
  WCHAR names[64];
  EXPECT_EQ(GetPrivateProfileSectionNamesW(names, 64, kFile), 15u);
}

TEST_F(Profile, MissingFilesGiveDefaultsAndEmptyLists) {
  WCHAR buffer[16];
  EXPECT_EQ(GetPrivateProfileStringW(u"A", u"B", u"d", buffer, 16, u"C:\\none.ini"), 1u);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(std::u16string(buffer), u"d");
  // A list of sections ignores the fallback: the result is 0 and both terminators are still
  // written.
  EXPECT_EQ(GetPrivateProfileStringW(nullptr, nullptr, u"d", buffer, 16, u"C:\\none.ini"), 0u);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], 0);
  EXPECT_EQ(GetPrivateProfileIntW(u"A", u"B", 42, u"C:\\none\\none.ini"), 42u);
}

// A file that is there but cannot be read answers as a missing one does,
// with the read's own error, and is never replaced by a file holding only
// the new key; nothing waits on a FIFO.
TEST_F(Profile, AnUnreadableFileGivesDefaultsAndRefusesWrites) {
  struct Case {
    Thing thing;
    DWORD error;
  };
  const Case cases[] = {{Thing::Fifo, ERROR_ACCESS_DENIED},
                        {Thing::Folder, ERROR_ACCESS_DENIED},
                        {Thing::Loop, ERROR_CANT_RESOLVE_FILENAME},
                        {Thing::DanglingLink, ERROR_FILE_NOT_FOUND}};
  for (const Case& c : cases) {
    const fs::path file = PutInPlace(root_.path() / "C/Program Files (x86)/s.ini", c.thing);
    // Taken before the calls and compared after the refused write, so a thing that was replaced or
    // removed would show.
    const std::string before = Standing(file);
    WCHAR buffer[16];
    EXPECT_EQ(GetPrivateProfileStringW(u"A", u"B", u"d", buffer, 16, kFile), 1u);
    EXPECT_EQ(GetLastError(), c.error) << before;
    EXPECT_EQ(std::u16string(buffer), u"d");
    EXPECT_FALSE(WritePrivateProfileStringW(u"A", u"B", u"new", kFile)) << before;
    EXPECT_EQ(GetLastError(), c.error) << before;
    EXPECT_EQ(Standing(file), before);
  }
}

TEST_F(Profile, IntegersReadTheLeadingNumber) {
  // The fallback 99 separates the cases: an empty value (F) or a missing key (H) gives it, while
  // text without a leading number (E) gives 0. A negative number comes back as its unsigned
  // equivalent, and reading stops at the first character that does not fit, so 7abc is 7.
  Put("[S]\nA=12\nB=-3\nC=0x1F\nD=7abc\nE=abc\nF=\nG= +5 \n");
  const struct {
    const WCHAR* key;
    UINT value;
  } cases[] = {{u"A", 12}, {u"B", static_cast<UINT>(-3)}, {u"C", 31}, {u"D", 7}, {u"E", 0}, {u"F", 99}, {u"G", 5}, {u"H", 99}};
  for (const auto& c : cases)
    EXPECT_EQ(GetPrivateProfileIntW(u"S", c.key, 99, kFile), c.value) << Utf16ToUtf8(c.key);
  EXPECT_EQ(GetPrivateProfileIntA("s", "c", 0, "C:\\Program Files (x86)\\s.ini"), 31u);
}

// Added lines take the line break the file already uses, \n in "[A]\nx=1", and \r\n when the file
// is empty. A replaced line is rewritten whole, so "LANGUAGE = 2 " loses its blanks and becomes
// "LANGUAGE=5". Deleting a key that is not there succeeds and leaves the bytes alone.
TEST_F(Profile, WritesChangeOnlyTheLinesTheyMust) {
  struct Case {
    std::string before;
    const WCHAR* section;
    const WCHAR* key;
    const WCHAR* value;
    std::string after;
  } cases[] = {
      // A value replaced in place keeps the key's first spelling and the line ending.
      {kSettings, u"drvdrv", u"language", u"5",
       "; written by the installer\r\n[DRVDRV]\r\nLANGUAGE=5\r\nIs2003=1\r\nQuoted=\"  spaced  \"\r\nSingle='x'\r\n"
       "Empty=\r\n\r\n[JobInfo]\r\nnoequals line\r\nCopies=3\r\n"},
      // A new key goes after the section's last non-blank line.
      {kSettings, u"DRVDRV", u"MDL", u"Printer 1",
       "; written by the installer\r\n[DRVDRV]\r\nLANGUAGE = 2 \r\nIs2003=1\r\nQuoted=\"  spaced  \"\r\nSingle='x'\r\n"
       "Empty=\r\nMDL=Printer 1\r\n\r\n[JobInfo]\r\nnoequals line\r\nCopies=3\r\n"},
      // A new section is appended; a last line without a break gets one.
      {"[A]\nx=1", u"B", u"y", u"2", "[A]\nx=1\n[B]\ny=2\n"},
      {"", u"PRINT", u"strDocmentName", u"doc", "[PRINT]\r\nstrDocmentName=doc\r\n"},
      // A null value deletes the key, a null key the section with its lines.
      {kSettings, u"DRVDRV", u"Is2003", nullptr,
       "; written by the installer\r\n[DRVDRV]\r\nLANGUAGE = 2 \r\nQuoted=\"  spaced  \"\r\nSingle='x'\r\n"
       "Empty=\r\n\r\n[JobInfo]\r\nnoequals line\r\nCopies=3\r\n"},
      {kSettings, u"drvdrv", nullptr, nullptr, "; written by the installer\r\n[JobInfo]\r\nnoequals line\r\nCopies=3\r\n"},
      {kSettings, u"JobInfo", u"Missing", nullptr, kSettings},
      // Values are written as given.
      {"[S]\n", u"S", u"k", u" v ", "[S]\nk= v \n"},
      {"[S]\n", u"S", u"k", u"\u00E9", "[S]\nk=\xC3\xA9\n"},
      // A UTF-8 byte-order mark stays.
      {"\xEF\xBB\xBF[S]\r\nk=1\r\n", u"S", u"k", u"2", "\xEF\xBB\xBF[S]\r\nk=2\r\n"},
  };
  for (const auto& c : cases) {
    // The file is rewritten for each case, so no case depends on the one before.
    Put(c.before);
    EXPECT_TRUE(WritePrivateProfileStringW(c.section, c.key, c.value, kFile));
    EXPECT_EQ(Bytes(), c.after) << Utf16ToUtf8(WideView(c.section)) << "/" << Utf16ToUtf8(WideView(c.key));
  }
}

TEST_F(Profile, TheFirstWriteCreatesTheFileButNoFolder) {
  EXPECT_TRUE(WritePrivateProfileStringW(u"DeviceList", u"KS8260QW-C", u"1", kFile));
  EXPECT_EQ(Bytes(), "[DeviceList]\r\nKS8260QW-C=1\r\n");
  EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", nullptr, u"C:\\Program Files (x86)\\other.ini"));
  EXPECT_FALSE(fs::exists(root_.path() / "C/Program Files (x86)/other.ini"));  // a delete creates nothing
  EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"k", u"v", u"C:\\Program Files (x86)\\VK\\D4710LW\\x.DAT"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // A key without a section is refused, whereas all three null, as below, is the platform's
  // request to flush its cache and succeeds.
  EXPECT_FALSE(WritePrivateProfileStringW(nullptr, u"k", u"v", kFile));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, kFile));
}

TEST_F(Profile, Utf16FilesAreReadAndStayUtf16) {
  // The mark FF FE makes the file little-endian UTF-16. The write below must keep both the mark
  // and the encoding, or the old lines would become unreadable.
  Put("\xFF\xFE" + Utf16Bytes(u"[S]\r\nk=\u00E9\r\n", false));
  WCHAR buffer[8];
  EXPECT_EQ(GetPrivateProfileStringW(u"S", u"k", u"", buffer, 8, kFile), 1u);
  EXPECT_EQ(std::u16string(buffer), u"\u00E9");
  EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"n", u"\u4E2D", kFile));
  EXPECT_EQ(Bytes(), "\xFF\xFE" + Utf16Bytes(u"[S]\r\nk=\u00E9\r\nn=\u4E2D\r\n", false));

  Put("\xFE\xFF" + Utf16Bytes(u"[S]\nk=1", true));  // big endian, no final line break
  EXPECT_EQ(GetPrivateProfileIntW(u"S", u"k", 0, kFile), 1u);
  EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"2", kFile));
  EXPECT_EQ(Bytes(), "\xFE\xFF" + Utf16Bytes(u"[S]\nk=2", true));
  // The replacement above left the last line without a break. A line added after it needs one, so
  // k=2 gains its \n before j=3 follows.
  EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"j", u"3", kFile));
  EXPECT_EQ(Bytes(), "\xFE\xFF" + Utf16Bytes(u"[S]\nk=2\nj=3\n", true));
}

TEST_F(Profile, DamagedFilesNeverLoseOtherLines) {
  // Binary garbage with NULs and invalid UTF-8, and a line without "=".
  const std::string garbage = std::string("\x01\xFF\xFE\x00zz\n[S]\nbad\xC3\nk=1\n\x80\x81=\x82\n", 26);
  // The length is given because the text holds a null, where a plain literal would end. Its 26
  // bytes are the 25 written out plus the literal's closing null, so the file ends in a null after
  // the last break. FF FE is not at the start here and so is no byte-order mark.
  Put(garbage);
  EXPECT_EQ(GetPrivateProfileIntW(u"S", u"k", 0, kFile), 1u);
  EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"2", kFile));
  EXPECT_EQ(Bytes(), std::string("\x01\xFF\xFE\x00zz\n[S]\nbad\xC3\nk=2\n\x80\x81=\x82\n", 26));

  // A truncated UTF-16 file: its odd last byte is kept at the end.
  Put("\xFF\xFE" + Utf16Bytes(u"[S]\nk=1\n", false) + "A");
  EXPECT_EQ(GetPrivateProfileIntW(u"S", u"k", 0, kFile), 1u);
  EXPECT_TRUE(WritePrivateProfileStringW(u"T", u"x", u"y", kFile));
  // The new section goes before the odd byte; placed after it, its units would be shifted by one
  // byte and misread.
  EXPECT_EQ(Bytes(), "\xFF\xFE" + Utf16Bytes(u"[S]\nk=1\n[T]\nx=y\n", false) + "A");
}

TEST_F(Profile, NamesWithoutAFolderLieInTheWindowsDirectory) {
  EXPECT_TRUE(WriteProfileStringW(u"DRVSTM_KS8260QWC_WLAN", u"PrintPortInUseSTA", u"192.168.1.5"));
  EXPECT_EQ(Bytes("C/Windows/win.ini"), "[DRVSTM_KS8260QWC_WLAN]\r\nPrintPortInUseSTA=192.168.1.5\r\n");
  WCHAR buffer[32];
  EXPECT_EQ(GetProfileStringW(u"drvstm_ks8260qwc_wlan", u"printportinusesta", u"", buffer, 32), 11u);
  // File, section and key names are matched without regard to case, so WIN.INI reads what was
  // written to win.ini.
  EXPECT_EQ(GetPrivateProfileStringW(u"DRVSTM_KS8260QWC_WLAN", u"PrintPortInUseSTA", u"", buffer, 32, u"WIN.INI"), 11u);
  EXPECT_EQ(GetProfileIntW(u"DRVSTM_KS8260QWC_WLAN", u"none", 4), 4u);
}

TEST_F(Profile, NarrowFunctionsCountBytes) {
  const char* file = "C:\\Program Files (x86)\\s.ini";
  EXPECT_TRUE(WritePrivateProfileStringA("WaterMark", "Text", "caf\xC3\xA9", file));
  char buffer[16];
  // The value has four characters but five bytes in UTF-8, and the narrow functions return bytes.
  // With a size of 4, three bytes and the terminator fit.
  EXPECT_EQ(GetPrivateProfileStringA("WaterMark", "Text", "", buffer, 16, file), 5u);
  EXPECT_STREQ(buffer, "caf\xC3\xA9");
  EXPECT_EQ(GetPrivateProfileStringA("WaterMark", "Text", "", buffer, 4, file), 3u);
  EXPECT_STREQ(buffer, "caf");
  EXPECT_EQ(GetPrivateProfileStringA("WaterMark", nullptr, "", buffer, 16, file), 5u);
  EXPECT_EQ(std::string(buffer, 6), std::string("Text\0\0", 6));
  EXPECT_TRUE(WritePrivateProfileStringA("WaterMark", nullptr, nullptr, file));
  EXPECT_EQ(Bytes(), "");
}

// A write has to read the file, change it and store it again, so two that overlap would drop a key
// unless they take turns.
TEST_F(Profile, ConcurrentWritersLoseNoKey) {
  Put("[S]\r\n");
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < 25; ++i) {
        const std::u16string key = Utf8ToUtf16("k" + std::to_string(t) + "_" + std::to_string(i));
        WritePrivateProfileStringW(u"S", key.c_str(), u"1", kFile);
      }
    });
  }
  for (auto& w : writers) w.join();
  WCHAR keys[2048];
  const DWORD n = GetPrivateProfileStringW(u"S", nullptr, u"", keys, 2048, kFile);
  // Each key name in the list is followed by one null within the count, so the nulls give the
  // number of keys: 4 threads times 25. The names need 560 units in all, so the buffer cuts none
  // off.
  EXPECT_EQ(std::count(keys, keys + n, u'\0'), 100);
}

TEST_F(Profile, ConcurrentFirstWritersOfANewFileLoseNoKey) {
  constexpr int kWriters = 8;
  // The race is over creating the file, which can happen once per name, so each round uses a new
  // one.
  for (int round = 0; round < 20; ++round) {
    const std::u16string file = Utf8ToUtf16("C:\\Program Files (x86)\\new" + std::to_string(round) + ".ini");
    std::atomic<int> waiting = kWriters;
    std::vector<std::thread> writers;
    for (int t = 0; t < kWriters; ++t) {
      writers.emplace_back([&, t] {
        const std::u16string key = Utf8ToUtf16("k" + std::to_string(t));
        // Each thread counts itself in and spins until the last of the eight has arrived, so the
        // first writes fall as close together as possible.
        for (--waiting; waiting > 0;) std::this_thread::yield();
        WritePrivateProfileStringW(u"S", key.c_str(), u"1", file.c_str());
      });
    }
    // The threads hold references to the file name and the counter of this round, so they must end
    // before the round does, and before the keys are read.
    for (auto& w : writers) w.join();
    WCHAR keys[256];
    const DWORD n = GetPrivateProfileStringW(u"S", nullptr, u"", keys, 256, file.c_str());
    ASSERT_EQ(std::count(keys, keys + n, u'\0'), kWriters) << "round " << round;
  }
}
