/*
 * Checks which message box ShowDlgMessage opens for an id and what it returns. A scripted host
 * takes the place of the user: it records each box and gives the answer set beforehand. The texts
 * come from the built-in tables or from a language file, so each test that shows a box first
 * prepares the settings or the file it needs and then calls InitDatFilePaths.
 */
#include "common/dlg_message.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/message_box.h"
#include "platform/ui/sim/scripted_host.h"
#include "platform/ui/window.h"
#include "platform/win/sim/system_settings.h"
#include "platform/win/sysinfo.h"
#include "tests/common/support/text_machine.h"

namespace {

// Starts each test with the English locale 1033 on top of what TextMachine prepares, so that
// messages are English unless a test sets another language.
class Messages : public TextMachine {
 protected:
  void SetUp() override {
    TextMachine::SetUp();
    SetSimulatedLocale(1033);
  }

  // Declared before scoped_, which refers to it: members are built in this order and destroyed in
  // reverse, so the host outlives the scope.
  ScriptedHost host_;
  ScopedUiHost scoped_{host_};
};

TEST_F(Messages, EachMessageShowsItsBoxWithoutAnOwnerAndAnswersTheUsersButton) {
  struct Case {
    int id;
    // 0x34 is MB_YESNO with the warning icon (0x04 + 0x30) and 0x30 the same icon with OK alone,
    // which is why IDYES and IDNO occur only with 0x34.
    UINT flags;
    int answer;
    const char16_t* title;
    const char16_t* text;
  } cases[] = {
      {555, 0x34, IDNO, u"WARNING!",
       u"The current User Defined Paper Size will be changed with the new setting values.\nDo you want to proceed?\n"},
      {560, 0x30, IDOK, u"WARNING!", u"The maximum number is 5.\nPlease remove one.\n"},
      {565, 0x34, IDYES, u"WARNING!", u"Do you really want to delete this setting?\n"},
      {570, 0x30, IDOK, u"ERROR!",
       u"The paper size could not be stored on the print server.\n"
       u"Its name must not be empty, nor name another paper size in capital or small letters.\n"},
      {590, 0x30, IDOK, u"ERROR!", u"Please enter file name to be saved.\n"},
      {605, 0x34, IDYES, u"ERROR!",
       u"You did not select the text or the file for a watermark.\nDo you cancel a watermark function?\n"},
      {610, 0x30, IDOK, u"ERROR!",
       u"The watermark files could not be written; the files of the previous watermark are kept.\n"
       u"Please check the free disk space and try again, or cancel.\n"},
  };
  InitDatFilePaths(kUsbSharedBuild);
  for (const Case& c : cases) {
    // Cleared for each case, so that the count of one below belongs to this id alone.
    host_.messageBoxes.clear();
    host_.answers = {c.answer};
    EXPECT_EQ(ShowDlgMessage(c.id), c.answer) << c.id;
    ASSERT_EQ(host_.messageBoxes.size(), 1u) << c.id;
    const MessageBoxCall& box = host_.messageBoxes[0];
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.type, c.flags) << c.id;
    EXPECT_EQ(box.caption, c.title) << c.id;
    EXPECT_EQ(box.text, c.text) << c.id;
  }
}

TEST_F(Messages, AnIdOutsideTheTableShowsNothing) {
  // 556 lies between two valid ids, so a nearest match would show here; the result 0 is no
  // button's id.
  for (int id : {550, 556, 0}) EXPECT_EQ(ShowDlgMessage(id), 0) << id;
  EXPECT_TRUE(host_.messageBoxes.empty());
}

TEST_F(Messages, ChineseWithoutItsFileShowsTheBuiltInChinese) {
  // Language 1 is Chinese; no text file is written for it here, so the built-in texts have to
  // serve.
  WriteLanguageSetting(kUsbSharedBuild, 1);
  InitDatFilePaths(kUsbSharedBuild);
  ShowDlgMessage(555);
  ShowDlgMessage(590);
  ASSERT_EQ(host_.messageBoxes.size(), 2u);
  EXPECT_EQ(host_.messageBoxes[0].caption, u"警告!");
  EXPECT_EQ(host_.messageBoxes[0].text, u"当前用户定义的纸张大小将使用新的设置值进行更改.\n你想继续吗?\n");
  EXPECT_EQ(host_.messageBoxes[1].caption, u"错误!");
  EXPECT_EQ(host_.messageBoxes[1].text, u"请输入要保存的文件名.\n");
}

TEST_F(Messages, TitlesAndLinesAreCutToTheirBuffers) {
  const std::u16string forty = u"0123456789012345678901234567890123456789";
  const std::u16string line(300, u'z');
  // The title of 40 characters and the line of 300 are longer than their limits of 31 and 255,
  // which leave one unit for the terminator in buffers of 32 and 256.
  WriteUtf16File(TextFileOf(kUsbSharedBuild, u"ENG"),
                 u"[DLG_MSG]\r\nT555=" + forty + u"\r\nI556=" + line + u"\r\nI557=short\r\nI567=unused\r\n");
  InitDatFilePaths(kUsbSharedBuild);
  ShowDlgMessage(555);
  ShowDlgMessage(565);
  ASSERT_EQ(host_.messageBoxes.size(), 2u);
  EXPECT_EQ(host_.messageBoxes[0].caption, forty.substr(0, 31));
  EXPECT_EQ(host_.messageBoxes[0].text, line.substr(0, 255) + u"\nshort\n");
  // The file has an I567, yet it must not appear in this message, and the text the file lacks
  // comes from the built-in table.
  EXPECT_EQ(host_.messageBoxes[1].text, u"Do you really want to delete this setting?\n") << "one line only";
}

}  // namespace
