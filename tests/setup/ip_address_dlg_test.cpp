/*
 * Drives the address dialog through a scripted UI host and a mapped machine root, from the
 * parameter file it reads to the entries it hands back. A test writes the device list first and
 * creates the dialog afterwards, because the rows are expected to be there as soon as Create
 * returns. Ticked rows and a typed address then come back through the `chosen` vector, which the
 * dialog was given by reference. A separate table pins down IsPrinterAddress, the rule for typed
 * addresses.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"
#include "platform/ui/sim/input.h"
#include "platform/ui/sim/scripted_host.h"
#include "platform/ui/sim/testing.h"
#include "platform/win/profile.h"
#include "platform/win/sim/process_view.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"
#include "setup/install_texts.h"
#include "setup/ip_address_dlg.h"
#include "setup/model_profile.h"
#include "setup/net_devices.h"
#include "setup/printer_address.h"
#include "setup/setup_resources.h"
#include "tests/platform/devices/support/driver_package.h"

namespace {

using Entries = std::vector<std::u16string>;

// g_Profile, g_InstallTexts and the 32-bit view outlive a single test, so the destructor puts them
// back. `dialog` is constructed before the constructor body runs, so resources and texts have to
// be ready by Create, not by construction.
class AddressDialog : public ::testing::Test {
 protected:
  AddressDialog() {
    SetProcess32BitView(true);
    ResetUiForTesting();
    RegisterProgramResources(SetupResourceText());
    scopedHost_.emplace(host_);
    g_Profile = CModelProfile(u"D4710LW");
    const std::pair<int, const char16_t*> texts[] = {
        {IT_okk, u"OK"},         {IT_cancel, u"Cancel"},       {IT_ipinput, u"Address:"},
        {IT_name, u"Name"},      {IT_domain, u"Domain"},       {IT_addiping, u"No printer found"},
        {IT_addiperr, u"Type an address"}, {IT_warm, u"Warning"}};
    for (const auto& [id, text] : texts) CopyTerminated(std::u16string_view(text), g_InstallTexts[id], MAX_PATH);
  }
  ~AddressDialog() override {
    // The body of a destructor runs before the members go, so the host is taken out of use while
    // host_ and dialog still exist.
    scopedHost_.reset();
    ResetUiForTesting();
    g_Profile = CModelProfile();
    for (auto& text : g_InstallTexts) text[0] = 0;
    SetProcess32BitView(false);
  }

  void ListDevices(const std::u16string& value) {
    WriteMachineFile(u"C:\\Program Files (x86)\\VK\\D4710LW\\D4710LW_NET_Param.ini",
                     "[mdns]\r\nnet_devices=" + Utf16ToUtf8(value) + "\r\nnetdomain=local\r\n");
  }
  // Call this only after Create, since the result of the cast is dereferenced at once.
  CListCtrl& List() { return *dynamic_cast<CListCtrl*>(dialog.GetDlgItem(IDC_DEVICE_LIST)); }
  Entries Rows() {
    Entries rows;
    for (int row = 0; row < List().GetItemCount(); ++row) {
      // The first column must show the network driver name in each row, so it is checked here and
      // only the entry text in the second column is returned.
      EXPECT_EQ(List().GetItemText(row, 0), u"D4710LW_NET");
      rows.push_back(List().GetItemText(row, 1));
    }
    return rows;
  }

  ScopedMachineRoot root_;
  ScriptedHost host_;
  std::optional<ScopedUiHost> scopedHost_;
  // Keep this above `dialog`, which is bound to it: members are built in declaration order and
  // destroyed in reverse.
  Entries chosen;
  CIPAddressDlg dialog{nullptr, chosen};
};

TEST_F(AddressDialog, OpensWithItsTextsAndOneCheckableRowPerDevice) {
  ListDevices(u"a(10.0.0.5);;b \"q\" (x)(10.0.0.6);");
  ASSERT_TRUE(dialog.Create());
  EXPECT_EQ(dialog.GetDlgItemTextW(IDOK), u"OK");
  EXPECT_EQ(dialog.GetDlgItemTextW(IDCANCEL), u"Cancel");
  EXPECT_EQ(dialog.GetDlgItemTextW(IDC_IP_LABEL), u"Address:");
  EXPECT_EQ(dialog.GetDlgItemTextW(IDC_NOTHING_FOUND), u"");
  // A remainder that begins with ";" is one entry as it stands.
  EXPECT_EQ(Rows(), (Entries{u"a(10.0.0.5)", u";b \"q\" (x)(10.0.0.6);"}));
  EXPECT_EQ(List().Columns(), (Entries{u"Name", u"Domain"}));
  EXPECT_TRUE(List().GetExtendedStyle() & LVS_EX_CHECKBOXES);
  RECT client{};
  List().GetClientRect(&client);
  // With a client width of zero the width comparison below could pass without proving anything.
  ASSERT_GT(client.right, 0);
  for (int column = 0; column < 2; ++column) {
    // The -1 values make sure that format and width really come from GetColumn.
    LVCOLUMNW info{LVCF_FMT | LVCF_WIDTH, -1, -1};
    ASSERT_TRUE(List().GetColumn(column, &info));
    EXPECT_EQ(info.fmt, LVCFMT_LEFT);
    EXPECT_EQ(info.cx, client.right / 2);
  }
}

TEST_F(AddressDialog, NothingFoundShowsTheHintAndAnEmptyList) {
  // 2 + 257 + 1 = 260 characters, one more than an entry may have, so the list ends up as empty as
  // with no value at all.
  const std::u16string tooLong = u"p(" + std::u16string(257, u'1') + u")";
  for (const std::u16string& value : {std::u16string(), tooLong}) {
    ListDevices(value);
    CIPAddressDlg fresh(nullptr, chosen);
    ASSERT_TRUE(fresh.Create());
    EXPECT_EQ(dynamic_cast<CListCtrl*>(fresh.GetDlgItem(IDC_DEVICE_LIST))->GetItemCount(), 0);
    EXPECT_EQ(fresh.GetDlgItemTextW(IDC_NOTHING_FOUND), u"No printer found");
  }
}

TEST_F(AddressDialog, OkTakesTheCheckedRowsAndThenACompleteTypedAddress) {
  struct Case {
    std::vector<int> checked;
    std::u16string typed;
    bool closes;
    Entries chosen;
  };
  const Case cases[] = {
      {{}, u"", false, {}},
      {{}, u"192.168.1", false, {}},
      {{}, u"192..1.20", false, {}},
      {{}, u"192.168.1.20", true, {u"192.168.1.20(192.168.1.20)"}},
      {{}, u"0.0.0.0", true, {}},
      {{1}, u"", true, {u"b(10.0.0.6)"}},
      {{0, 2}, u"10.0", true, {u"a(10.0.0.5)", u"c(10.0.0.7)"}},
      {{1}, u"192.168.1.20", true, {u"b(10.0.0.6)", u"192.168.1.20(192.168.1.20)"}},
      {{0}, u"0.0.0.0", true, {u"a(10.0.0.5)"}},
  };
  ListDevices(u"a(10.0.0.5);b(10.0.0.6);c(10.0.0.7)");
  for (const Case& c : cases) {
    // Both records are shared by all passes, so they are emptied to make the comparisons below
    // speak for this case alone.
    chosen.clear();
    host_.messageBoxes.clear();
    CIPAddressDlg fresh(nullptr, chosen);
    ASSERT_TRUE(fresh.Create());
    for (int row : c.checked) ASSERT_EQ(SetItemChecked(fresh, IDC_DEVICE_LIST, row, true), InputResult::Done);
    if (!c.typed.empty()) {
      ASSERT_EQ(TypeText(fresh, IDC_IP_ADDRESS, c.typed), InputResult::Done);
    }
    ASSERT_EQ(ClickControl(fresh, IDOK), InputResult::Done);
    const std::string what = Utf16ToUtf8(c.typed) + " with " + std::to_string(c.checked.size()) + " rows";
    EXPECT_EQ(fresh.IsEnded(), c.closes) << what;
    EXPECT_EQ(chosen, c.chosen) << what;
    if (c.closes) {
      EXPECT_EQ(fresh.GetResult(), IDOK);
      EXPECT_TRUE(host_.messageBoxes.empty()) << what;
    } else {
      ASSERT_EQ(host_.messageBoxes.size(), 1u) << what;
      EXPECT_EQ(host_.messageBoxes[0].text, u"Type an address");
      EXPECT_EQ(host_.messageBoxes[0].caption, u"Warning");
      EXPECT_EQ(host_.messageBoxes[0].type, static_cast<UINT>(MB_ICONWARNING));
    }
  }
}

// What an address typed by hand must be for a port to be made for it.
TEST(PrinterAddress, FourDecimalFieldsUpTo255OtherThanAllZero) {
  for (const char16_t* good : {u"192.168.1.20", u"0.0.0.1", u"255.255.255.255", u"10.0.0.5", u"1.0.0.0"}) {
    EXPECT_TRUE(IsPrinterAddress(good)) << Utf16ToUtf8(good);
  }
  // Leading zeros, signs, blanks and trailing text are refused, and so is a full-width digit
  // (U+FF11): only plain ASCII digits count.
  for (const char16_t* bad :
       {u"", u".", u"-", u"a..b", u"1.2.3.4.5", u"999.1.1.1", u"0.0.0.0", u"256.1.1.1", u"1.2.3.256", u"1.2.3",
        u"1.2.3.", u".1.2.3", u"1..2.3", u"01.2.3.4", u"1.2.3.00", u"1.2.3.4 ", u" 1.2.3.4", u"+1.2.3.4",
        u"1.2.3.4x", u"1000.1.1.1", u"1.2.3.-4", u"printer.local", u"\uFF11.2.3.4"}) {
    EXPECT_FALSE(IsPrinterAddress(bad)) << Utf16ToUtf8(bad);
  }
}

TEST_F(AddressDialog, AWarningLeavesTheDialogToTryAgain) {
  ListDevices(u"a(10.0.0.5)");
  ASSERT_TRUE(dialog.Create());
  ASSERT_EQ(ClickControl(dialog, IDOK), InputResult::Done);
  ASSERT_FALSE(dialog.IsEnded());
  ASSERT_EQ(SetItemChecked(dialog, IDC_DEVICE_LIST, 0, true), InputResult::Done);
  ASSERT_EQ(ClickControl(dialog, IDOK), InputResult::Done);
  EXPECT_TRUE(dialog.IsEnded());
  EXPECT_EQ(chosen, Entries{u"a(10.0.0.5)"});
}

TEST_F(AddressDialog, CancelEndsTheProgram) {
  ASSERT_TRUE(dialog.Create());
  // EXPECT_EXIT runs the statement in a child process, so the dialog in this process stays open
  // and can be used again for Escape.
  EXPECT_EXIT(ClickControl(dialog, IDCANCEL), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(PressEscape(dialog), ::testing::ExitedWithCode(0), "");
}

}  // namespace
