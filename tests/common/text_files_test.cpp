/*
 * Checks how the text lookups turn the LANGUAGE setting and the system locale into a text file,
 * and what they return when that file, a key or a value is absent. Tests set the locale and write
 * the files first, then call InitDatFilePaths or GetItemValues, and read the results from
 * g_TextState, the name slots or heap blocks. Paths and item names are kept once loaded, so a test
 * that needs a second load must reset that state, as the loops over builds do.
 */
#include "common/text_files.h"

#include <gtest/gtest.h>

#include <string>

#include "common/dlg_message.h"
#include "common/item_names.h"
#include "common/string_resource.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/sim/scripted_host.h"
#include "platform/ui/sim/testing.h"
#include "platform/win/debug.h"
#include "platform/win/files.h"
#include "platform/win/memory.h"
#include "platform/win/sim/debug_capture.h"
#include "platform/win/sim/system_settings.h"
#include "platform/win/sysinfo.h"
#include "tests/common/support/text_machine.h"

namespace {

using Texts = TextMachine;

// Takes the name out of its heap block.
std::u16string TakeName(LPWSTR block) {
  // A lookup without a block gets a text of its own, so a failed comparison shows it apart from an
  // empty name.
  if (block == nullptr) return u"(null)";
  std::u16string name(block);
  // The block has to go back to the heap that Name passed to the lookup, here the process heap.
  HeapFree(GetProcessHeap(), 0, block);
  return name;
}

std::u16string Name(const SharedBuildTable& names, int index, int id) {
  return TakeName(GetStringResource(names, GetProcessHeap(), index, id));
}

std::u16string Slot(const WCHAR* slot) { return std::u16string(slot); }

// Without a setting, or with 0, the configured language is the locale's: 0 with locale 2052 gives
// 1. Any other setting wins over the locale, which is still recorded by itself: 4 with 2057 gives
// 4 and 2. Setting 8 is kept although it has no file, so the path stays empty. With setting 6,
// locale 1025 still gives locale language 0.
TEST_F(Texts, LanguageSettingAndLocaleChooseTheLanguagesAndFilesOfEitherBuild) {
  constexpr int kAbsent = -1;
  struct Case {
    int setting;
    LCID locale;
    int configured;
    int localeLanguage;
    const char16_t* suffix;  // of the configured language's file; null: no file
  } cases[] = {
      {kAbsent, 1033, 2, 2, u"ENG"}, {3, 1033, 3, 2, u"RUS"},     {kAbsent, 3082, 5, 5, u"SPA"},
      {0, 2052, 1, 1, u"CN"},        {kAbsent, 1028, 1, 1, u"CN"}, {kAbsent, 1036, 4, 4, u"FRE"},
      {kAbsent, 1055, 6, 6, u"TUR"}, {kAbsent, 16385, 7, 7, u"ARA"}, {4, 2057, 4, 2, u"FRE"},
      {6, 1025, 6, 0, u"TUR"},       {kAbsent, 1025, 0, 0, nullptr}, {8, 1033, 8, 2, nullptr},
  };
  for (const SharedBuildTable& names : kBothBuilds) {
    for (const Case& c : cases) {
      // Each case gets an empty machine; otherwise a LANGUAGE written by an earlier case would
      // still be there for one that expects none.
      ScopedMachineRoot root;
      ResetTextState();
      SetSimulatedLocale(c.locale);
      if (c.setting != kAbsent) WriteLanguageSetting(names, c.setting);
      EXPECT_TRUE(SetDatFilePaths(names));
      // An absent setting of -1 shows as "/" in the trace, the character before "0".
      const std::u16string label = std::u16string(names.settingsFile) + u" " + std::u16string(1, u'0' + c.setting);
      SCOPED_TRACE(std::string(label.begin(), label.end()) + " locale " + std::to_string(c.locale));
      EXPECT_EQ(g_TextState.configuredLanguage, c.configured);
      EXPECT_EQ(g_TextState.localeLanguage, c.localeLanguage);
      EXPECT_EQ(g_TextState.textFilePath, c.suffix ? TextFileOf(names, c.suffix) : u"");
      EXPECT_EQ(g_TextState.settingsFilePath, kDataFolder + std::u16string(names.settingsFile));
    }
  }
  // The expected paths above come from the same helper, so one literal path pins down the helper
  // itself.
  EXPECT_EQ(TextFileOf(kNetworkUiSharedBuild, u"ENG"), u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\D4710LWN_RES_ENG.DAT");
}

// The state is deliberately not reset between the calls. Locale 1049 gives 3, then 1025 matches no
// language and leaves both fields at 3. A LANGUAGE of 5 afterwards replaces the configured
// language alone.
TEST_F(Texts, ALocaleOfNoLanguageKeepsTheLanguageFoundBefore) {
  SetSimulatedLocale(1049);
  GetDrvLanguage(kUsbSharedBuild);
  SetSimulatedLocale(1025);
  GetDrvLanguage(kUsbSharedBuild);
  EXPECT_EQ(g_TextState.localeLanguage, 3);
  EXPECT_EQ(g_TextState.configuredLanguage, 3);
  WriteLanguageSetting(kUsbSharedBuild, 5);
  GetDrvLanguage(kUsbSharedBuild);
  EXPECT_EQ(g_TextState.configuredLanguage, 5);
  EXPECT_EQ(g_TextState.localeLanguage, 3);
}

// The text files written below have a key for control 1173 but none for 1175, so one page shows
// both a replaced and a kept text.
constexpr char kUserSizePage[] =
    "DIALOG 117\n"
    "  CONTROL 1173 STATIC \"Name:\"\n"
    "  CONTROL 1175 STATIC \"Width:\"\n"
    "END\n";

// Pages, message boxes and item names follow LANGUAGE, the two items the
// locale; every file holds distinct values, and the other build's files
// hold decoys.
TEST_F(Texts, EachLookupReadsTheFileOfItsLanguageAndBuild) {
  // The tag in front of each value tells which file a lookup read. Key iv701 is left out on
  // purpose, so the first rotate name has to stay at its built-in "Off".
  auto fileText = [](std::u16string_view tag) {
    const std::u16string t(tag);
    return u"[DLG_MSG]\r\nT113=" + t + u" Other\r\nT117=" + t + u" Sizes\r\nT122=" + t + u" About\r\nI1247=" + t +
           u" Image\r\nI1251=" + t + u" Rotate\r\nT560=" + t + u" Title\r\nI561=" + t + u" one\r\nI562=" + t +
           u" two\r\nI1173=" + t + u" Name\r\n[ITEM]\r\niv702=" + t + u" On\r\niv801=" + t + u" Zero\r\niv711s=" + t +
           u" A4\r\n[COMMON]\r\nPRINTER_NAME=" + t + u" model\r\n";
  };
  for (int build = 0; build < 2; ++build) {
    const SharedBuildTable& names = kBothBuilds[build];
    const SharedBuildTable& other = kBothBuilds[1 - build];
    ScopedMachineRoot root;
    ResetTextState();
    ResetItemNames();
    ResetUiForTesting();
    SetSimulatedLocale(1033);
    // LANGUAGE 3 and locale 1033 select different files, RUS and ENG, so a lookup that follows the
    // wrong one of the two shows up in its tag.
    WriteLanguageSetting(names, 3);
    WriteUtf16File(TextFileOf(names, u"RUS"), fileText(u"RUS"));
    WriteUtf16File(TextFileOf(names, u"ENG"), fileText(u"ENG"));
    WriteUtf16File(TextFileOf(other, u"RUS"), fileText(u"other"));
    WriteUtf16File(TextFileOf(other, u"ENG"), fileText(u"other"));

    InitDatFilePaths(names);
    GetItemValues(names);
    EXPECT_EQ(Name(names, 2, 113), u"RUS Other");
    EXPECT_EQ(Name(names, 7, 117), u"RUS Sizes");
    EXPECT_EQ(Name(names, 9, 122), u"RUS About");
    // Ids 1247 and 1251 are the two items that follow the locale, hence ENG while the lookups
    // around them give RUS.
    EXPECT_EQ(Name(names, 4, 1247), u"ENG Image");
    EXPECT_EQ(Name(names, 6, 1251), u"ENG Rotate");
    EXPECT_EQ(Slot(g_RotateNames[1].data()), u"RUS On");
    EXPECT_EQ(Slot(g_RotateNames[0].data()), u"Off");
    EXPECT_EQ(Slot(g_ImageProcessingNames[0].data()), u"RUS Zero");
    EXPECT_EQ(Slot(g_PaperShortNames[0].data()), u"RUS A4");
    EXPECT_EQ(Slot(g_TextState.modelName), u"RUS model");

    ScriptedHost host;
    ScopedUiHost scoped(host);
    ShowDlgMessage(560);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].caption, u"RUS Title");
    // The message joins I561 and I562, each ended by a line feed, and stops where the file has no
    // further key.
    EXPECT_EQ(host.messageBoxes[0].text, u"RUS one\nRUS two\n");

    RegisterProgramResources(kUserSizePage);
    CDialog page(117);
    ASSERT_TRUE(page.Create());
    SetDlgTextFromRes(page.GetSafeHwnd(), 1173);
    SetDlgTextFromRes(page.GetSafeHwnd(), 1175);
    EXPECT_EQ(page.GetDlgItemTextW(1173), u"RUS Name");
    EXPECT_EQ(page.GetDlgItemTextW(1175), u"Width:") << "no key keeps the template's text";
  }
  ResetUiForTesting();
}

TEST_F(Texts, WithoutALanguageEveryLookupGivesItsBuiltInText) {
  SetSimulatedLocale(1025);
  // The ENG file exists and holds other values, so the built-in names below prove that no file was
  // read, not merely that none was there.
  WriteUtf16File(TextFileOf(kUsbSharedBuild, u"ENG"), u"[DLG_MSG]\r\nT113=read\r\n[ITEM]\r\niv701=read\r\n");
  InitDatFilePaths(kUsbSharedBuild);
  GetItemValues(kUsbSharedBuild);
  EXPECT_EQ(g_TextState.textFilePath, u"");
  EXPECT_EQ(Name(kUsbSharedBuild, 4, 1247), u"Image Processing");
  EXPECT_EQ(Name(kUsbSharedBuild, 6, 1251), u"Rotate by 180 degree");
  EXPECT_EQ(Name(kUsbSharedBuild, 2, 113), u"Other Settings");
  EXPECT_EQ(Name(kUsbSharedBuild, 7, 117), u"User Defined Size");
  EXPECT_EQ(Name(kUsbSharedBuild, 9, 122), u"About");
  EXPECT_EQ(Slot(g_TextState.modelName), u"D4710LW");
  const char16_t* rotate[] = {u"Off", u"On", u"Once a day"};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Slot(g_RotateNames[k].data()), rotate[k]);
  const char16_t* image[] = {u"None", u"Light", u"Lighter", u"Normal", u"Darker", u"Dark"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Slot(g_ImageProcessingNames[k].data()), image[k]);
}

// Every key of the file is there, so a slot without a key shows itself by
// keeping its built-in name.
TEST_F(Texts, PaperNameSlotsReadTheirOwnKeys) {
  SetSimulatedLocale(1033);
  std::u16string file = u"[ITEM]\r\n";
  // The value names its own key: 711 splits into 7, 1 and 1 and gives "k711", and dropping the "k"
  // makes the line iv711s=k711.
  for (int key = 700; key <= 770; ++key) {
    const std::u16string number = std::u16string(u"k") + std::u16string(1, u'0' + key / 100) +
                                  std::u16string(1, u'0' + key / 10 % 10) + std::u16string(1, u'0' + key % 10);
    file += u"iv" + number.substr(1) + u"s=" + number + u"\r\n";
  }
  WriteUtf16File(TextFileOf(kUsbSharedBuild, u"ENG"), file);
  GetItemValues(kUsbSharedBuild);
  // The cases sit around the jumps in the numbering. Slots 0 to 12 start at key 711, slots 13 and
  // 18 keep their built-in names, slot 19 goes on at 725, and between slots 24 and 25 the key
  // jumps from 730 to 739. A slot inserted in the table would shift the later pairs.
  struct Case {
    int slot;
    const char16_t* name;
  } cases[] = {{0, u"k711"},  {12, u"k723"}, {13, u"16K"},  {18, u"Envelope #10"}, {19, u"k725"},
               {24, u"k730"}, {25, u"k739"}, {42, u"k756"}, {43, u"k757"},         {47, u"k761"}};
  for (const Case& c : cases) EXPECT_EQ(Slot(g_PaperShortNames[c.slot].data()), c.name) << c.slot;
}

// The limits differ by target: 15 characters for rotate and image names, 32 for paper names, 31
// for the model name and 259 for a looked-up string. The inputs of 40 and 300 characters exceed
// the limits they are used against.
TEST_F(Texts, ValuesAreCutToTheirSlotsAndTheNameBuffer) {
  SetSimulatedLocale(1033);
  const std::u16string forty(40, u'x');
  const std::u16string long300(300, u'y');
  WriteUtf16File(TextFileOf(kUsbSharedBuild, u"ENG"),
                 u"[ITEM]\r\niv703=" + forty + u"\r\niv806=" + forty + u"\r\niv761s=" + forty +
                     u"\r\n[DLG_MSG]\r\nT113=" + long300 + u"\r\nT117=Sizes\r\n[COMMON]\r\nPRINTER_NAME=" + forty +
                     u"\r\n");
  InitDatFilePaths(kUsbSharedBuild);
  GetItemValues(kUsbSharedBuild);
  EXPECT_EQ(Slot(g_RotateNames[2].data()), forty.substr(0, 15));
  EXPECT_EQ(Slot(g_ImageProcessingNames[5].data()), forty.substr(0, 15));
  EXPECT_EQ(Slot(g_PaperShortNames[47].data()), forty.substr(0, 32));
  EXPECT_EQ(Slot(g_TextState.modelName), forty.substr(0, 31));

  // The block shrinks to the name and its terminator.
  LPWSTR full = GetStringResource(kUsbSharedBuild, GetProcessHeap(), 2, 113);
  ASSERT_NE(full, nullptr);
  // 259 characters and the terminator make 260; the name of 300 is cut, not refused.
  EXPECT_EQ(HeapSize(GetProcessHeap(), 0, full), 260 * sizeof(WCHAR));
  EXPECT_EQ(TakeName(full), long300.substr(0, 259));
  LPWSTR shortName = GetStringResource(kUsbSharedBuild, GetProcessHeap(), 7, 117);
  ASSERT_NE(shortName, nullptr);
  // "Sizes" needs 5 characters and a terminator, so 6 units remain of the larger buffer.
  EXPECT_EQ(HeapSize(GetProcessHeap(), 0, shortName), 6 * sizeof(WCHAR));
  EXPECT_EQ(TakeName(shortName), u"Sizes");
}

TEST_F(Texts, IdsBelow180NameTitlesAndAnEmptyNameIsNoBlock) {
  SetSimulatedLocale(1033);
  WriteUtf16File(TextFileOf(kUsbSharedBuild, u"ENG"),
                 u"[DLG_MSG]\r\nT179=title 179\r\nI0180=item 180\r\nT180=wrong\r\nI0179=wrong\r\nT122=\r\n");
  InitDatFilePaths(kUsbSharedBuild);
  EXPECT_EQ(Name(kUsbSharedBuild, 2, 179), u"title 179");
  EXPECT_EQ(Name(kUsbSharedBuild, 2, 180), u"item 180");

  // Capturing starts after the two successful lookups, so the expected lines belong to the failing
  // ones alone. The number in each message is the index argument, 9 or 1, not the id.
  DebugCapture capture;
  // A key with an empty value does not fall back to the built-in "About", which id 122 gives when
  // there is no file.
  EXPECT_EQ(GetStringResource(kUsbSharedBuild, GetProcessHeap(), 9, 122), nullptr) << "an empty value in the file";
  EXPECT_EQ(GetStringResource(kUsbSharedBuild, GetProcessHeap(), 1, 150), nullptr) << "no key, no built-in name";
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{"ERROR UI:  GetStringResource() failed to load string resource 9!",
                                      "ERROR UI:  GetStringResource() failed to load string resource 1!"}));
}

// The path follows a changed LANGUAGE at each start; the names stay those
// of the first start.
TEST_F(Texts, ItemNamesAreLoadedByTheFirstStartOnly) {
  SetSimulatedLocale(1033);
  WriteLanguageSetting(kUsbSharedBuild, 3);
  WriteUtf16File(TextFileOf(kUsbSharedBuild, u"RUS"), u"[ITEM]\r\niv702=first\r\n");
  WriteUtf16File(TextFileOf(kUsbSharedBuild, u"FRE"), u"[ITEM]\r\niv702=second\r\n");
  GetItemValues(kUsbSharedBuild);
  EXPECT_EQ(Slot(g_RotateNames[1].data()), u"first");

  // The language changes with no reset in between, as on a second start: the path moves on to the
  // FRE file while the slot keeps "first" from the RUS file.
  WriteLanguageSetting(kUsbSharedBuild, 4);
  DebugCapture capture;
  GetItemValues(kUsbSharedBuild);
  EXPECT_EQ(Slot(g_RotateNames[1].data()), u"first");
  EXPECT_EQ(g_TextState.textFilePath, TextFileOf(kUsbSharedBuild, u"FRE"));
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"UI:  Enter GetItemValues()",
                                                       "UI:  GetItemValues()...The values were set already.",
                                                       "UI:  Leave GetItemValues()"}));
}

TEST_F(Texts, PathsAreBuiltOnceAndClearTheFilesAttributes) {
  SetSimulatedLocale(1033);
  WriteLanguageSetting(kUsbSharedBuild, 2);
  WriteUtf16File(TextFileOf(kUsbSharedBuild, u"ENG"), u"[COMMON]\r\nPRINTER_NAME=first\r\n");
  const std::u16string settings = kDataFolder + std::u16string(kUsbSharedBuild.settingsFile);
  const std::u16string text = TextFileOf(kUsbSharedBuild, u"ENG");
  // Both files must exist before they can be marked read-only; the settings file was created by
  // writing LANGUAGE.
  ASSERT_TRUE(SetFileAttributesW(settings.c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesW(text.c_str(), FILE_ATTRIBUTE_READONLY));

  InitDatFilePaths(kUsbSharedBuild);
  EXPECT_EQ(GetFileAttributesW(settings.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(GetFileAttributesW(text.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_TRUE(g_TextState.pathsBuilt);

  // The model name in the file changes, but pathsBuilt is already set, so the second call does not
  // read it again.
  WriteUtf16File(text, u"[COMMON]\r\nPRINTER_NAME=second\r\n");
  InitDatFilePaths(kUsbSharedBuild);
  EXPECT_EQ(Slot(g_TextState.modelName), u"first");
}

}  // namespace
