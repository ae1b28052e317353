// The text files shipped in drv2kui/texts, read as the plug-in reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/dlg_message.h"
#include "common/item_names.h"
#include "common/string_resource.h"
#include "common/text_files.h"
#include "platform/ui/sim/scripted_host.h"
#include "platform/win/files.h"
#include "platform/win/memory.h"
#include "platform/win/profile.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/system_settings.h"
#include "platform/win/sysinfo.h"
#include "tests/common/support/text_machine.h"

namespace {

// These suffixes end the names of the shipped files, as in D4710LW_RES_CN.DAT. A further language
// has to be listed here before the tests below look at its file.
const char16_t* const kSuffixes[] = {u"CN", u"ENG", u"RUS", u"FRE", u"SPA", u"TUR", u"ARA"};

struct Key {
  std::u16string section;
  std::u16string key;
  // Compared with the value's length in UTF-16 units, so the terminating null is not counted.
  // Tests that only look a value up set it to 0.
  size_t maxUnits;  // what the reader's buffer holds
  // Compared for equality with value.empty(): true means that the value has to be empty in every
  // language, not just that it may be.
  bool mayBeEmpty = false;
};

// Builds a numbered key name: Number(u"iv", 711, u"s") gives iv711s. Digits are ASCII, so each
// char widens to the same UTF-16 unit.
std::u16string Number(const char16_t* prefix, int n, const char16_t* suffix = u"") {
  std::string digits = std::to_string(n);
  return prefix + std::u16string(digits.begin(), digits.end()) + suffix;
}

// Every key that the plug-in's pages, items and boxes read.
std::vector<Key> EveryKey() {
  std::vector<Key> keys = {{u"COMMON", u"PRINTER_NAME", 31}, {u"FILENAME", u"FN_DRV_HLP", 15},
                           {u"SETDRV", u"PAPER_USERDEFINED", 31}};
  for (int title : {113, 117, 122, 555, 560, 565, 570, 590, 605, 610})
    keys.push_back({u"DLG_MSG", Number(u"T", title), 31});
  for (int line : {556, 557, 561, 562, 566, 571, 572, 591, 606, 607, 611, 612})
    keys.push_back({u"DLG_MSG", Number(u"I", line), 255});
  for (int control : {1171, 1173, 1175, 1179, 1183, 1184, 1185, 1186, 1187, 1247, 1251})
    keys.push_back({u"DLG_MSG", Number(u"I", control), 259});
  for (const char16_t* label : {u"HIGHPRECISION", u"CLOSE", u"OPEN", u"ZOOMOPTIONS", u"ZOOMRATIO", u"DEFAULT",
                                u"WM_TYPE", u"WM_TYPE_TEXT", u"WM_TEXT", u"WM_SIZE", u"WM_INTENSITY", u"WM_STYLE",
                                u"UNDERLINE", u"BOLD", u"ITALIC", u"ANGLE", u"ANGLE_DEGREE", u"OK", u"WM_DEFAULT",
                                u"CANCEL", u"WM_FIRST_ONLY", u"WM_FONTSELECT", u"WM_FONT"})
    keys.push_back({u"LANG_MSG", label, 255});
  for (int k = 701; k <= 703; ++k) keys.push_back({u"ITEM", Number(u"iv", k), 15});
  for (int k = 801; k <= 806; ++k) keys.push_back({u"ITEM", Number(u"iv", k), 15});
  for (int k = 711; k <= 761; ++k) {
    // Numbers 724 and 731 to 738 are left out, so 42 of the 51 are checked. Of these, iv760s and
    // iv761s are the two that have to be empty.
    if (k == 724 || (k >= 731 && k <= 738)) continue;
    keys.push_back({u"ITEM", Number(u"iv", k, u"s"), 32, k >= 760});
  }
  return keys;
}

class ShippedTexts : public TextMachine {
 protected:
  // Installs the shipped file where the plug-in looks for it.
  std::u16string Install(const char16_t* suffix) {
    const std::u16string name = u"D4710LW_RES_" + std::u16string(suffix) + u".DAT";
    // Read from the source tree, so the test sees the very bytes that ship. The name is plain
    // ASCII, which lets it be narrowed unit by unit.
    const auto bytes = ReadHostFile(std::string(D47_SOURCE_DIR "/drv2kui/texts/") + std::string(name.begin(), name.end()));
    EXPECT_TRUE(bytes.has_value()) << std::string(name.begin(), name.end());
    // The EXPECT above only records the failure, and a fatal ASSERT can't be used in a function
    // that returns a value. So a file that can't be read ends here with an empty path, before
    // bytes is dereferenced.
    if (!bytes) return {};
    EXPECT_TRUE(bytes->size() >= 2 && bytes->size() % 2 == 0 && bytes->compare(0, 2, "\xFF\xFE") == 0)
        << "UTF-16LE with a byte-order mark";
    std::u16string text;
    // Starts behind the byte-order mark and joins the low byte with the high one: D8 9A becomes
    // U+9AD8. Without the casts to unsigned char, a byte from 80 up could be sign-extended and
    // spoil the other half. The bound k + 1 leaves out a last odd byte, since the check above
    // doesn't stop the function.
    for (size_t k = 2; k + 1 < bytes->size(); k += 2)
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>((*bytes)[k]) |
                                           static_cast<unsigned char>((*bytes)[k + 1]) << 8));
    const std::u16string path = TextFileOf(kUsbSharedBuild, suffix);
    WriteUtf16File(path, text);
    return path;
  }

  static std::u16string Value(const std::u16string& path, const Key& key) {
    // With 512 units the buffer is larger than the highest limit in EveryKey, 259, so a value
    // somewhat too long is seen at its real length instead of being cut until it fits. The default
    // text tells a key that is absent from one that is empty.
    WCHAR text[512] = {};
    GetPrivateProfileStringW(key.section.c_str(), key.key.c_str(), u"<missing>", text, 512, path.c_str());
    return text;
  }
};

TEST_F(ShippedTexts, EveryFileHoldsEveryKeyWithinItsReadersBuffer) {
  // English is installed ahead of the loop because each language's ampersands are counted against
  // it. The loop comes to ENG as well and then compares it with itself.
  const std::u16string english = Install(u"ENG");
  for (const char16_t* suffix : kSuffixes) {
    const std::u16string path = Install(suffix);
    for (const Key& key : EveryKey()) {
      const std::u16string label = std::u16string(suffix) + u" " + key.section + u" " + key.key;
      SCOPED_TRACE(std::string(label.begin(), label.end()));
      const std::u16string value = Value(path, key);
      EXPECT_NE(value, u"<missing>");
      EXPECT_EQ(value.empty(), key.mayBeEmpty);
      EXPECT_LE(value.size(), key.maxUnits);
      // Accelerators stay in every language.
      const std::u16string englishValue = Value(english, key);
      EXPECT_EQ(std::count(value.begin(), value.end(), u'&'), std::count(englishValue.begin(), englishValue.end(), u'&'));
    }
    // These two are names, not wording, and have to be the same in every language.
    EXPECT_EQ(Value(path, {u"COMMON", u"PRINTER_NAME", 31}), u"D4710LW");
    EXPECT_EQ(Value(path, {u"FILENAME", u"FN_DRV_HLP", 15}), u"K4ZZR2HL.HLP");
  }
}

TEST_F(ShippedTexts, EveryLanguageButEnglishIsTranslated) {
  const std::u16string english = Install(u"ENG");
  // A sample of nine texts from four sections. Comparing all keys would not do, as the printer
  // name, for one, is equal in every file. That the keys are present is left to the test above.
  const Key words[] = {{u"DLG_MSG", u"T113", 0},      {u"DLG_MSG", u"I1247", 0},   {u"DLG_MSG", u"I556", 0},  {u"DLG_MSG", u"I611", 0},  {u"DLG_MSG", u"I571", 0},
                       {u"LANG_MSG", u"WM_FONT", 0}, {u"LANG_MSG", u"ZOOMOPTIONS", 0}, {u"ITEM", u"iv703", 0},
                       {u"SETDRV", u"PAPER_USERDEFINED", 0}};
  for (const char16_t* suffix : kSuffixes) {
    // The view compares characters; comparing the bare pointers would compare addresses.
    if (std::u16string_view(suffix) == u"ENG") continue;
    const std::u16string path = Install(suffix);
    for (const Key& key : words) {
      const std::u16string label = std::u16string(suffix) + u" " + key.key;
      EXPECT_NE(Value(path, key), Value(english, key)) << std::string(label.begin(), label.end());
    }
  }
}

// Names and boxes are kept apart because the Chinese comparison below uses the boxes alone.
struct Shown {
  std::vector<std::u16string> names;
  std::vector<std::u16string> boxes;
};

// What the items, pages and boxes show for a configured language.
Shown ShownTexts() {
  Shown shown;
  InitDatFilePaths(kUsbSharedBuild);
  GetItemValues(kUsbSharedBuild);
  const int calls[][2] = {{4, 1247}, {6, 1251}, {2, 113}, {7, 117}, {9, 122}};
  for (const auto& call : calls) {
    LPWSTR name = GetStringResource(kUsbSharedBuild, GetProcessHeap(), call[0], call[1]);
    // A null result is recorded as a text of its own, so a failed lookup shows up in the
    // comparison instead of crashing the string's constructor. The string lies on the heap passed
    // in, and the caller frees it.
    shown.names.push_back(name ? name : u"(null)");
    HeapFree(GetProcessHeap(), 0, name);
  }
  for (const auto& slot : g_RotateNames) shown.names.push_back(slot.data());
  for (const auto& slot : g_ImageProcessingNames) shown.names.push_back(slot.data());
  for (const auto& slot : g_PaperShortNames) shown.names.push_back(slot.data());
  // The host stands in for the user interface and records each box, so the captions and texts can
  // be read back once the calls are done.
  ScriptedHost host;
  ScopedUiHost scoped(host);
  for (int id : {555, 560, 565, 570, 590, 605, 610}) ShowDlgMessage(id);
  for (const MessageBoxCall& box : host.messageBoxes) shown.boxes.push_back(box.caption + u"|" + box.text);
  return shown;
}

// The English file words everything as the built-in English texts do, and
// the Chinese file's boxes as the built-in Chinese ones.
TEST_F(ShippedTexts, EnglishAndChineseFilesMatchTheBuiltInTexts) {
  SetSimulatedLocale(1033);
  WriteLanguageSetting(kUsbSharedBuild, 2);
  // Taken before the English file is installed, so that it holds the built-in wording.
  const Shown builtIn = ShownTexts();
  // ShownTexts fills global name slots. Both resets come before the second run, so that names left
  // from the first can't pass for ones read from the file.
  ResetTextState();
  ResetItemNames();
  Install(u"ENG");
  const Shown english = ShownTexts();
  EXPECT_EQ(english.names, builtIn.names);
  EXPECT_EQ(english.boxes, builtIn.boxes);

  ResetTextState();
  WriteLanguageSetting(kUsbSharedBuild, 1);
  const Shown chineseBuiltIn = ShownTexts();
  ResetTextState();
  Install(u"CN");
  // Only the boxes are compared for Chinese, which is why the item names are not reset in this
  // half.
  EXPECT_EQ(ShownTexts().boxes, chineseBuiltIn.boxes);
}

// Chinese labels are those built into the pages, English ones the
// templates' texts.
TEST_F(ShippedTexts, ChineseAndEnglishLabelsAreThoseOfThePages) {
  struct Case {
    const char16_t* key;
    const char16_t* chinese;
    const char16_t* english;
  } cases[] = {
      {u"HIGHPRECISION", u"高精度模式", u"HighPrecisionMode"}, {u"CLOSE", u"关", u"Off"},
      {u"OPEN", u"开", u"On"},                                  {u"ZOOMOPTIONS", u"缩放选项", u"Zoom Options"},
      {u"ZOOMRATIO", u"缩放比", u"Zoom Ratio:"},                {u"WM_TYPE", u"类型:", u"Type:"},
      {u"WM_TYPE_TEXT", u"文本", u"Text"},                      {u"WM_TEXT", u"内容:", u"Content:"},
      {u"WM_SIZE", u"字体大小:", u"Font Size:"},                {u"WM_INTENSITY", u"亮度:", u"Brightness:"},
      {u"WM_STYLE", u"字形", u"Glyph"},                         {u"UNDERLINE", u"下划线", u"Underline"},
      {u"BOLD", u"加粗", u"Bold"},                              {u"ITALIC", u"斜体", u"Italic"},
      {u"ANGLE", u"旋转:", u"Rotate:"},                         {u"ANGLE_DEGREE", u"度", u"Degree"},
      {u"WM_FIRST_ONLY", u"只在第一页打印水印", u"First Page"}, {u"WM_FONT", u"字体:", u"Font:"},
      {u"OK", nullptr, u"&OK"},                                 {u"CANCEL", nullptr, u"&CANCEL"},
      {u"WM_DEFAULT", nullptr, u"&Default"},                    {u"WM_FONTSELECT", nullptr, u"&Font Settings"},
  };
  const std::u16string chinese = Install(u"CN");
  const std::u16string english = Install(u"ENG");
  for (const Case& c : cases) {
    const Key key{u"LANG_MSG", c.key, 0};
    // Four labels, among them OK and CANCEL, have no Chinese text to compare with; for these only
    // the English value is checked.
    if (c.chinese) {
      EXPECT_EQ(Value(chinese, key), c.chinese);
    }
    EXPECT_EQ(Value(english, key), c.english);
  }
}

}  // namespace
