/*
 * Drives the tool's main dialog with simulated clicks, keys and selections, then checks what its
 * controls and message boxes show. Printers, resource library and dev.ini are put in place before
 * Open(), because the dialog takes them up while it opens. Controls are looked up by id through
 * the fixture's helpers. Message boxes collect in tool.host, so a count there covers the steps of
 * the test so far.
 */
#include <gtest/gtest.h>

#include "platform/ui/sim/input.h"
#include "platform/win/profile.h"
#include "tests/wlan/app_test_tool.h"

namespace {

class MainDialogTest : public MainDialogFixture {
 protected:
  // The cast is unchecked, so kPasswordEdit must stay an edit control in the dialog.
  CEdit& Password() { return static_cast<CEdit&>(Item(kPasswordEdit)); }
};

TEST_F(MainDialogTest, StartsWithNoModeAndTheInstalledModels) {
  Open();
  auto& languages = List(kLanguageList);
  // Stops the test here if the count is off, since the next lines read indexes 0 and 6, the first
  // and last of seven.
  ASSERT_EQ(languages.GetCount(), 7);
  EXPECT_EQ(languages.GetLBText(0), u"简体中文");
  EXPECT_EQ(languages.GetLBText(6), u"العربية");
  EXPECT_EQ(languages.GetCurSel(), 1);
  EXPECT_EQ(Text(kModelList), u"D4710LW");
  // The comparison is exact, so the lower case of the vendor id and the upper case of the product
  // id are both part of what is expected.
  EXPECT_EQ(dialog->VendorId(), u"d471");
  EXPECT_EQ(dialog->ProductId(), u"004D");
  EXPECT_TRUE(Enabled(kClientRadio));
  EXPECT_TRUE(Enabled(kHotspotRadio));
  EXPECT_FALSE(Checked(kClientRadio) || Checked(kHotspotRadio));
  EXPECT_FALSE(Enabled(kSetButton));
  EXPECT_FALSE(Visible(kAccessPointList) || Visible(kRefreshButton) || Visible(kAuthList));
  EXPECT_EQ(Password().GetPasswordChar(), u'*');
  EXPECT_EQ(Text(kStatusLine), u"欢迎使用");
  EXPECT_EQ(Text(kCurrentAddressLine), u"当前IP地址:");
  EXPECT_EQ(dialog->GetBackgroundColor(), RGB(240, 248, 255));
  EXPECT_NE(dialog->GetIcon(TRUE), nullptr);
  EXPECT_TRUE(dialog->GetSystemMenu(FALSE)->Items().empty()) << "the built-in table has no About item";
}

TEST_F(MainDialogTest, WithoutAnInstalledDriverNoModeCanBeChosen) {
  SpoolerDeletePrinter(u"Printer");
  // The second argument starts with the model's name but is not equal to it, and that must not
  // count as the installed model.
  tool.AddPrinter(u"Other", u"D4710LW_USB");
  Open();
  auto& models = List(kModelList);
  // The single entry is the placeholder text, so a count of one does not mean that a model was
  // found.
  ASSERT_EQ(models.GetCount(), 1);
  EXPECT_EQ(models.GetLBText(0), u"无可用设备");
  EXPECT_FALSE(Enabled(kClientRadio));
  EXPECT_EQ(ClickControl(*dialog, kHotspotRadio), InputResult::Disabled);
}

TEST_F(MainDialogTest, TheAboutBoxComesFromALanguageLibrary) {
  HINSTANCE english = LoadResourceModuleW(u"C:\\Tool\\English.dll");
  ASSERT_NE(english, nullptr);
  // Has to come before Open(), as the system menu gets its About item from the resources in force
  // at that time.
  AfxSetResourceHandle(english);
  Open();
  const auto& items = dialog->GetSystemMenu(FALSE)->Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].flags, MF_SEPARATOR);
  EXPECT_EQ(items[1].id, IDM_ABOUTBOX);
  EXPECT_EQ(items[1].text, u"&About WifiPrep...");
  // Windows keeps the low four bits of a system command for itself, so the id is compared after
  // masking with 0xFFF0: 0x1F becomes 0x10 and must still open the About box.
  EXPECT_EQ(ChooseSystemCommand(*dialog, 0x1F), InputResult::Done);
  EXPECT_EQ(tool.host.modalTemplates, std::vector<UINT>{IDD_ABOUTBOX});
}

TEST_F(MainDialogTest, EnterDoesNothingAndEscapeCloses) {
  Open();
  PressEnter(*dialog);
  // Enter would end a plain dialog through its default OK handling. This is checked before Escape,
  // after which the dialog has ended anyway.
  EXPECT_FALSE(dialog->IsEnded());
  PressEscape(*dialog);
  EXPECT_TRUE(dialog->IsEnded());
  EXPECT_EQ(dialog->GetResult(), IDCANCEL);
}

TEST_F(MainDialogTest, ANameLongerThanThirtyCharactersIsWarnedAboutAndCut) {
  Open();
  // No mode is chosen in this test, so the edit is enabled by hand to take the typing.
  Item(kNameEdit).EnableWindow(TRUE);
  // One character past the limit: of 31 typed, 30 stay and exactly one warning appears.
  std::u16string typed(31, u'n');
  EXPECT_EQ(TypeText(*dialog, kNameEdit, typed), InputResult::Done);
  EXPECT_EQ(Text(kNameEdit), std::u16string(30, u'n'));
  ASSERT_EQ(tool.host.messageBoxes.size(), 1u);
  EXPECT_EQ(tool.host.messageBoxes[0].text, u"Name is too long!");
  EXPECT_EQ(tool.host.messageBoxes[0].caption, u"Warning");
}

TEST_F(MainDialogTest, OpenAuthenticationKeepsThePasswordAsideUntilItIsLeft) {
  Open();
  Item(kAuthList).ShowWindow(SW_SHOW);
  Item(kAuthList).EnableWindow(TRUE);
  Item(kPasswordEdit).EnableWindow(TRUE);
  TypeText(*dialog, kPasswordEdit, u"secret-pass");
  // Item 0 is open authentication, which empties and disables the password edit. Item 1 below must
  // bring back the typed text, so the dialog has to hold it in between.
  SelectItem(*dialog, kAuthList, 0);
  EXPECT_EQ(Text(kPasswordEdit), u"");
  EXPECT_FALSE(Enabled(kPasswordEdit));
  EXPECT_FALSE(Enabled(kShowPasswordCheck));
  SelectItem(*dialog, kAuthList, 1);
  EXPECT_EQ(Text(kPasswordEdit), u"secret-pass");
  EXPECT_TRUE(Enabled(kPasswordEdit));
  EXPECT_TRUE(Enabled(kShowPasswordCheck));
}

TEST_F(MainDialogTest, ShowPasswordTogglesThePasswordCharacter) {
  Open();
  Item(kShowPasswordCheck).EnableWindow(TRUE);
  ClickControl(*dialog, kShowPasswordCheck);
  // A password character of 0 makes the edit show its text as typed.
  EXPECT_EQ(Password().GetPasswordChar(), 0);
  EXPECT_EQ(dialog->GetFocusedChild(), &Item(kPasswordEdit));
  ClickControl(*dialog, kShowPasswordCheck);
  EXPECT_EQ(Password().GetPasswordChar(), u'*');
}

TEST_F(MainDialogTest, StaticAndDhcpSwitchTheAddressFields) {
  Open();
  Item(kStaticRadio).EnableWindow(TRUE);
  Item(kDhcpRadio).EnableWindow(TRUE);
  ClickControl(*dialog, kStaticRadio);
  EXPECT_TRUE(dialog->IsStaticAddress());
  for (int id : {kAddressCtrl, kMaskCtrl, kGatewayCtrl, kAddressLabel, kCurrentGatewayLine}) EXPECT_TRUE(Enabled(id));
  ClickControl(*dialog, kDhcpRadio);
  EXPECT_FALSE(dialog->IsStaticAddress());
  EXPECT_FALSE(Checked(kStaticRadio));
  for (int id : {kAddressCtrl, kMaskCtrl, kGatewayCtrl, kAddressLabel, kCurrentGatewayLine}) EXPECT_FALSE(Enabled(id));
}

TEST_F(MainDialogTest, TheDriverAddressComesFromTheWindowsProfile) {
  Open();
  dialog->OnChildNotify(kModelLabel, STN_CLICKED);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"未安装网络驱动"});
  WriteProfileStringW(u"DRVSTM_KS8260QWC_WLAN", u"PrintPortInUse", u"192.168.1.20");
  // The same click reads the profile again, so a value written after the dialog opened is found.
  dialog->OnChildNotify(kModelLabel, STN_CLICKED);
  EXPECT_EQ(Text(kDriverAddressCtrl), u"192.168.1.20");
  EXPECT_FALSE(Enabled(kDriverAddressCtrl));
  // Still the one box from the first click; the successful one adds none.
  EXPECT_EQ(tool.host.messageBoxes.size(), 1u);
}

// A printer that would match any vendor or product must never be asked: the
// set records carry the Wi-Fi password.
TEST_F(MainDialogTest, AModelWithoutUsbIdsIsNeverLookedFor) {
  tool.WriteDevIni("[DeviceList]\nD4710LW=1\n[D4710LW]\npid=004D\n");
  // The printer is attached so that zero received commands means it was passed over, not that it
  // was absent. The dev.ini above gives a pid but no vendor id.
  SimPrinterState printer;
  tool.AttachPrinter(printer);
  Open();
  ClickControl(*dialog, kClientRadio);
  EXPECT_EQ(tool.Printer().commandsReceived, 0);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"未连接打印机"});
  EXPECT_EQ(tool.host.messageBoxes[0].caption, u"WARNING");
  EXPECT_EQ(Text(kStatusLine), u"未连接打印机");
  EXPECT_FALSE(Enabled(kSetButton));
}

}  // namespace
