/*
 * Checks how the print server's user forms reach the paper table and the user size list of a
 * record. Forms are added through the spooler, Get_CustomPaperSize copies them and returns how
 * many list entries it filled, and SetDefault_UserSizes builds the record's defaults from that
 * count. The paper table is global, so it is reset around each test.
 */
#include "common/user_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/paper_table.h"
#include "common/text_units.h"
#include "tests/support/tested_build.h"
#include "platform/spooler/winspool.h"
#include "platform/win/profile.h"
#include "platform/win/sim/testing.h"

namespace {

class UserForms : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPaperTable();
    ASSERT_TRUE(OpenPrinterW(nullptr, &server_, nullptr));
  }
  void TearDown() override {
    ClosePrinter(server_);
    ResetPaperTable();
  }

  // Sizes are in thousandths of a millimetre, and the printable area covers the whole sheet. The
  // name is taken by value because the form structure needs a writable pointer.
  void Add(std::u16string name, LONG cx, LONG cy) {
    FORM_INFO_1W form{FORM_USER, name.data(), {cx, cy}, {0, 0, cx, cy}};
    ASSERT_TRUE(AddFormW(server_, 1, reinterpret_cast<LPBYTE>(&form)));
  }

  ScopedMachineRoot root_;
  HANDLE server_ = nullptr;
};

// Each form fills a table entry from 27 on, the first five the list too;
// the table takes 18, and the custom size after them stays as it is.
TEST_F(UserForms, FormsFillTableEntriesAndTheFirstFiveListEntries) {
  // 7 forms overflow the list of five but not the table; 20 overflow both.
  for (const int forms : {7, 20}) {
    SCOPED_TRACE(forms);
    ScopedMachineRoot root;
    ResetPaperTable();
    // This handle is opened after the new machine root is in place, and the forms of this round
    // are added through it.
    HANDLE server = nullptr;
    ASSERT_TRUE(OpenPrinterW(nullptr, &server, nullptr));
    for (int k = 0; k < forms; ++k) {
      std::u16string name = u"Form " + std::u16string(1, static_cast<char16_t>(u'A' + k));
      FORM_INFO_1W form{FORM_USER, name.data(), {100000 + k * 1000, 150099}, {0, 0, 100000 + k * 1000, 150099}};
      ASSERT_TRUE(AddFormW(server, 1, reinterpret_cast<LPBYTE>(&form)));
    }
    OEMDEV record;
    // Marker values in the built-in entry reveal whether a sixth form runs over the end of the
    // list.
    SetFieldText(record.userSize[USERSIZE_BUILTIN].name, u"kept");
    record.userSize[USERSIZE_BUILTIN].width = 1234;

    EXPECT_EQ(Get_CustomPaperSize(record, server), 5);
    ClosePrinter(server);
    const int filled = std::min(forms, 18);
    for (int k = 0; k < filled; ++k) {
      EXPECT_EQ(PaperTable[USERFORM_FIRST + k].width, 1000 + k * 10) << k;
      EXPECT_EQ(PaperTable[USERFORM_FIRST + k].length, 1500) << "truncated, not rounded";
    }
    // With 7 forms this checks entries 34 to 45; with 20 it checks just 45, the custom size, which
    // a nineteenth form would overwrite.
    for (int index = USERFORM_FIRST + filled; index <= 45; ++index) {
      EXPECT_EQ(PaperTable[index].width, 2100) << index;
      EXPECT_EQ(PaperTable[index].length, 2970) << index;
    }
    for (int k = 0; k < 5; ++k) {
      const USERSIZE& entry = record.userSize[k];
      EXPECT_EQ(entry.index, k);
      EXPECT_EQ(entry.unit, 0);
      EXPECT_EQ(entry.width, 1000 + k * 10);
      EXPECT_EQ(entry.length, 1500);
      EXPECT_EQ(FieldText(entry.name), u"Form " + std::u16string(1, static_cast<char16_t>(u'A' + k)));
    }
    EXPECT_EQ(FieldText(record.userSize[USERSIZE_BUILTIN].name), u"kept");
    EXPECT_EQ(record.userSize[USERSIZE_BUILTIN].width, 1234);
  }
}

TEST_F(UserForms, LongNamesAreCutAndOversizedFormsSkipped) {
  const std::u16string forty = u"0123456789abcdefghijklmnopqrstuvwxyzABCD";
  Add(forty, 100000, 150000);
  Add(u"Too wide", 3276800, 150000);  // 32768 tenths of a millimetre
  Add(u"Too long", 100000, 4000000);
  Add(u"Widest", 3276799, 150000);  // 32767
  OEMDEV record;
  EXPECT_EQ(Get_CustomPaperSize(record, server_), 2);
  EXPECT_EQ(FieldText(record.userSize[0].name), forty.substr(0, 30));
  // Skipped forms leave no gap: "Widest" is added fourth but takes the second place in both list
  // and table. Its 3276799 divided by 100 truncates to 32767, the largest value a SHORT holds.
  EXPECT_EQ(FieldText(record.userSize[1].name), u"Widest");
  EXPECT_EQ(record.userSize[1].width, 32767);
  EXPECT_EQ(PaperTable[USERFORM_FIRST + 1].width, 32767);
  EXPECT_EQ(PaperTable[USERFORM_FIRST + 2].width, A4_WIDTH);
}

TEST_F(UserForms, AFailedQueryChangesNothing) {
  Add(u"Mine", 100000, 150000);
  HANDLE closed = nullptr;
  ASSERT_TRUE(OpenPrinterW(nullptr, &closed, nullptr));
  // The form exists on the server, so the result of 0 comes from the closed handle and not from an
  // empty list.
  ClosePrinter(closed);
  OEMDEV record;
  EXPECT_EQ(Get_CustomPaperSize(record, closed), 0);
  EXPECT_EQ(PaperTable[USERFORM_FIRST].width, A4_WIDTH);
  EXPECT_EQ(FieldText(record.userSize[0].name), u"");
}

TEST_F(UserForms, DefaultUserSizesTakeTheFormsAndTheBuiltInEntry) {
  Add(u"Card", 85600, 54000);
  OEMDEV record;
  record.user.index = 3;
  // The forms are read into the record while the arguments are evaluated, so they are in place
  // before the defaults are set.
  SetDefault_UserSizes(record, Get_CustomPaperSize(record, server_), u"User Defined Size");
  EXPECT_EQ(record.user.index, 0);
  // One form was found, so the last index is 1, and the built-in entry stays at its fixed place 5.
  EXPECT_EQ(record.user.last, 1);
  EXPECT_EQ(FieldText(record.userSize[0].name), u"Card");
  const USERSIZE& builtin = record.userSize[USERSIZE_BUILTIN];
  EXPECT_EQ(builtin.index, 5);
  EXPECT_EQ(builtin.unit, 0);
  EXPECT_EQ(builtin.width, 2100);
  EXPECT_EQ(builtin.length, 2970);
  EXPECT_EQ(FieldText(builtin.name), u"User Defined Size");
  // Inch sizes are hundredths, rounded to nearest: 2100 / 2.54 = 826.8 gives 827, and 2970 / 2.54
  // = 1169.3 gives 1169.
  const USERPAPER& u = record.user;
  EXPECT_EQ((std::array<SHORT, 7>{u.width, u.length, u.unit, u.wid_mm, u.len_mm, u.wid_in, u.len_in}),
            (std::array<SHORT, 7>{2100, 2970, 0, 2100, 2970, 827, 1169}));
  EXPECT_EQ(FieldText(u.name), u"User Defined Size");
}

}  // namespace
