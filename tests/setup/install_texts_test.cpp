/*
 * Checks the table of wizard texts: its keys, how a section of a language file fills it, and which
 * language the system locale picks. Small files written by Fixture cover missing keys, long values
 * and unreadable paths. The shipped file is then loaded section by section to show that no
 * language lacks a text. A load replaces the whole table, and several checks depend on that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/sim/machine.h"
#include "platform/win/sim/system_settings.h"
#include "platform/win/sim/testing.h"
#include "setup/install_texts.h"
#include "tests/status/support/built_files.h"

namespace {

// The shipped language file, as the package holds it.
std::u16string PackageLanguageFile() {
  // The file lies in the package folder beside the binaries' folder; the loader takes Windows
  // paths, so the host path is converted.
  return HostPathToWindows(BinDir().parent_path() / "package" / "print" / "file" / "D4710LW_INSTALL.DAT");
}

class InstallTexts : public ::testing::Test {
 protected:
  // The chosen language is global and would otherwise carry over into later tests.
  ~InstallTexts() override { InstallLanguage = LANGUAGE_NONE; }

  // A language file of UTF-8 text on the machine.
  std::u16string Fixture(const std::string& text) {
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of this
    // statement, so the text is on disk before any load.
    std::ofstream(root_.path() / "C" / "texts.dat", std::ios::binary) << text;
    return u"C:\\texts.dat";
  }

  ScopedMachineRoot root_;
  InstallTextTable table_ = {};
};

TEST_F(InstallTexts, KeysAreTheSlotsInOrder) {
  EXPECT_STREQ(reinterpret_cast<const char*>(u"wel"), reinterpret_cast<const char*>(InstallTextKey(IT_wel)));
  EXPECT_EQ(std::u16string(InstallTextKey(IT_and)), u"and");
  EXPECT_EQ(std::u16string(InstallTextKey(IT_okk)), u"okk");
  EXPECT_EQ(std::u16string(InstallTextKey(IT_domain)), u"domain");
  EXPECT_EQ(IT_okk, 60);
  EXPECT_EQ(kInstallTextCount, 67);
  // One past the last slot gives null, not a key.
  EXPECT_EQ(InstallTextKey(kInstallTextCount), nullptr);
}

TEST_F(InstallTexts, MissingKeysAreEmptyLongValuesCutAndAReloadReplacesEverySlot) {
  const std::string longValue(300, 'x');
  const std::u16string file =
      Fixture("[A]\nwel=Hello\nokk=Fine\ndomain=" + longValue + "\n[B]\nsel=Only this\n");
  LoadInstallTextsFrom(table_, u"A", file);
  EXPECT_EQ(std::u16string(table_[IT_wel]), u"Hello");
  EXPECT_EQ(std::u16string(table_[IT_okk]), u"Fine");
  // 300 characters are cut to 259, which with the terminator makes 260.
  EXPECT_EQ(std::u16string(table_[IT_domain]).size(), 259u);
  // The key exists only in section B, so loading A must leave it empty.
  EXPECT_EQ(table_[IT_sel][0], 0);
  LoadInstallTextsFrom(table_, u"B", file);
  EXPECT_EQ(std::u16string(table_[IT_sel]), u"Only this");
  EXPECT_EQ(table_[IT_wel][0], 0);  // a key the section lacks empties its slot
  EXPECT_EQ(table_[IT_okk][0], 0);
  // Fills the table again, so that the load of a missing file has something to clear.
  LoadInstallTextsFrom(table_, u"A", file);
  LoadInstallTextsFrom(table_, u"A", u"C:\\no-such-file.dat");
  for (const auto& slot : table_) EXPECT_EQ(slot[0], 0);
  // A file there under a path of 260 characters or more is not read.
  const std::string deep = std::string(130, 'a') + "/" + std::string(130, 'b');
  std::filesystem::create_directories(root_.path() / "C" / deep);
  std::filesystem::copy_file(root_.path() / "C" / "texts.dat", root_.path() / "C" / deep / "texts.dat");
  const std::u16string longPath =
      u"C:\\" + std::u16string(130, u'a') + u"\\" + std::u16string(130, u'b') + u"\\texts.dat";
  // 3 + 130 + 1 + 130 + 10 makes 274 characters. The file is a copy of the readable one, so only
  // the length of its path can keep it from loading.
  ASSERT_GE(longPath.size(), MAX_PATH);
  LoadInstallTextsFrom(table_, u"A", longPath);
  EXPECT_EQ(table_[IT_wel][0], 0);
}

TEST_F(InstallTexts, TheSystemLocalePicksTheFirstLanguageWithoutFallback) {
  struct Case {
    LCID locale;
    LanguageNumber language;
  } cases[] = {{1028, LANGUAGE_CHINESE}, {2052, LANGUAGE_CHINESE}, {1033, LANGUAGE_ENGLISH}, {2057, LANGUAGE_ENGLISH},
               {1049, LANGUAGE_RUSSIAN}, {2073, LANGUAGE_RUSSIAN}, {1036, LANGUAGE_FRENCH},  {1034, LANGUAGE_SPANISH},
               {3082, LANGUAGE_SPANISH}, {1055, LANGUAGE_TURKISH}, {14337, LANGUAGE_ARABIC}, {10241, LANGUAGE_ARABIC},
               {2049, LANGUAGE_ARABIC},  {6145, LANGUAGE_ARABIC},  {16385, LANGUAGE_ARABIC}, {1025, LANGUAGE_NONE},
               {0x0409, LANGUAGE_ENGLISH}, {1031, LANGUAGE_NONE}};
  // Whole locale numbers are matched, not the primary language: 2049 picks Arabic, while 1025,
  // with the same primary language, picks none.
  for (const Case& c : cases) {
    // Reset for each case, so that a locale without a match cannot pass with the language found
    // before.
    InstallLanguage = LANGUAGE_NONE;
    SetSimulatedLocale(c.locale);
    LoadFirstInstallLanguage();
    EXPECT_EQ(InstallLanguage, c.language) << c.locale;
  }
  EXPECT_EQ(std::u16string(InstallTextSection(LANGUAGE_CHINESE)), u"VK_INS_CN");
  EXPECT_EQ(std::u16string(InstallTextSection(LANGUAGE_ARABIC)), u"VK_INS_ARAB");
  EXPECT_EQ(InstallTextSection(LANGUAGE_NONE), nullptr);
}

// The wizard speaks each of its languages: every key of every section of the
// shipped file has a text.
TEST_F(InstallTexts, ShippedFileHasEveryTextInEveryLanguage) {
  for (int language = LANGUAGE_FIRST; language <= LANGUAGE_LAST; ++language) {
    // Every slot is replaced, so a text from the previous language cannot hide a key that this one
    // lacks.
    LoadInstallTextsFrom(table_, InstallTextSection(language), PackageLanguageFile());
    for (int id = 0; id < kInstallTextCount; ++id) {
      EXPECT_NE(table_[id][0], 0) << "language " << language << " key " << id;
    }
  }
  LoadInstallTextsFrom(table_, u"VK_INS_CN", PackageLanguageFile());
  // The two leading spaces are part of the text and must survive the load.
  EXPECT_EQ(std::u16string(table_[IT_wel]), u"  \u6b22\u8fce");
  EXPECT_EQ(std::u16string(table_[IT_sel]), u"  \u9009\u62e9\u9a71\u52a8");
  LoadInstallTextsFrom(table_, u"VK_INS_ENG", PackageLanguageFile());
  EXPECT_EQ(std::u16string(table_[IT_okk]), u"OK");
}

}  // namespace
