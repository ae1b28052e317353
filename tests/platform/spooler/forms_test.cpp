/*
 * Checks the spooler's paper forms and the driver folder lookup against the buffer rules of the
 * Windows printing calls. The fixture opens the print server itself, and its helpers add a form or
 * list them all through that handle. Forms belong to the server and not to a handle, so one added
 * through a printer shows up in the server's list. The records returned point at names inside the
 * caller's buffer, which must therefore live as long as they are used.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/winspool.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"

namespace {

class Forms : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(OpenPrinterW(nullptr, &server_, nullptr)); }
  void TearDown() override { ClosePrinter(server_); }

  BOOL Add(std::u16string name, LONG cx, LONG cy) {
    // The printable area covers the whole form. Sizes are in thousandths of a millimetre, so
    // 100000 is 100 mm.
    FORM_INFO_1W form{FORM_USER, name.data(), {cx, cy}, {0, 0, cx, cy}};
    return AddFormW(server_, 1, reinterpret_cast<LPBYTE>(&form));
  }

  // Lists the forms and tests the size rules on the way: no buffer and a buffer one byte short
  // both fail, and the exact size succeeds. The records are copied out, but their names still
  // point into the buffer.
  std::vector<FORM_INFO_1W> Enum(std::vector<BYTE>& buffer) {
    DWORD needed = 0;
    // Starts at a wrong value to show that a failed call sets the count to 0.
    DWORD returned = 7;
    EXPECT_FALSE(EnumFormsW(server_, 1, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(returned, 0u);
    buffer.assign(needed, 0);
    EXPECT_FALSE(EnumFormsW(server_, 1, buffer.data(), needed - 1, &needed, &returned));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_TRUE(EnumFormsW(server_, 1, buffer.data(), needed, &needed, &returned));
    std::vector<FORM_INFO_1W> forms(returned);
    std::memcpy(forms.data(), buffer.data(), returned * sizeof(FORM_INFO_1W));
    for (const FORM_INFO_1W& f : forms) {
      auto* name = reinterpret_cast<const BYTE*>(f.pName);
      EXPECT_GE(name, buffer.data() + returned * sizeof(FORM_INFO_1W)) << "strings follow the records";
      // The name's end, terminator included, may touch the end of the buffer but not pass it; the
      // + 1 allows for the exact fit.
      EXPECT_LT(name + (WideView(f.pName).size() + 1) * 2, buffer.data() + buffer.size() + 1);
    }
    return forms;
  }

  ScopedMachineRoot root_;
  HANDLE server_ = nullptr;
};

// Compares the exact spelling. The pointer found leads into the vector passed in and is valid only
// as long as that vector.
const FORM_INFO_1W* Find(const std::vector<FORM_INFO_1W>& forms, std::u16string_view name) {
  for (const auto& f : forms) {
    if (WideView(f.pName) == name) return &f;
  }
  return nullptr;
}

TEST_F(Forms, BuiltInFormsComeFirstAndUserFormsFollowInTheirOrder) {
  ASSERT_TRUE(Add(u"Label 100", 100000, 150000));
  ASSERT_TRUE(Add(u"Card", 85600, 54000));
  std::vector<BYTE> buffer;
  std::vector<FORM_INFO_1W> forms = Enum(buffer);
  const FORM_INFO_1W* a4 = Find(forms, u"A4");
  ASSERT_NE(a4, nullptr);
  EXPECT_EQ(a4->Flags, FORM_BUILTIN);
  EXPECT_EQ(a4->Size.cx, 210000);
  EXPECT_EQ(a4->Size.cy, 297000);
  ASSERT_GE(forms.size(), 3u);
  // The two added forms are last, in the order of adding; sorted by name, Card would have come
  // first.
  const FORM_INFO_1W& label = forms[forms.size() - 2];
  const FORM_INFO_1W& card = forms.back();
  EXPECT_EQ(WideView(label.pName), u"Label 100");
  EXPECT_EQ(label.Flags, FORM_USER);
  EXPECT_EQ(label.Size.cx, 100000);
  EXPECT_EQ(label.ImageableArea.bottom, 150000);
  EXPECT_EQ(WideView(card.pName), u"Card");
  // Writing i + 2 < size avoids subtracting from an unsigned size, which would wrap round for a
  // short list.
  for (size_t i = 0; i + 2 < forms.size(); ++i) EXPECT_EQ(forms[i].Flags, FORM_BUILTIN);
}

TEST_F(Forms, UserFormsAreSharedByEveryHandle) {
  ASSERT_TRUE(SpoolerAddPrinter({u"P", u"D4710LW", u"USB001", 0, {}}));
  std::u16string name = u"P";
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  // The form borrows the printer's name, which shows that forms and printers do not clash.
  FORM_INFO_1W form{FORM_USER, name.data(), {90000, 140000}, {0, 0, 90000, 140000}};
  ASSERT_TRUE(AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&form)));
  ClosePrinter(printer);
  std::vector<BYTE> buffer;
  // The temporary list is gone after this statement, so the pointer is only compared with null.
  // The form outlasted the handle that added it.
  EXPECT_NE(Find(Enum(buffer), u"P"), nullptr);
}

TEST_F(Forms, RefusedAdditionsAndDeletions) {
  ASSERT_TRUE(Add(u"Mine", 100000, 150000));
  struct Case {
    std::u16string name;
    LONG cx;
    DWORD error;
  } cases[] = {
      {u"mine", 100000, ERROR_FILE_EXISTS},   {u"A4", 100000, ERROR_FILE_EXISTS},
      {u"", 100000, ERROR_INVALID_FORM_NAME}, {u"Bad\r\nName", 100000, ERROR_INVALID_FORM_NAME},
      {u"Empty", 0, ERROR_INVALID_FORM_SIZE},
  };
  for (Case& c : cases) {
    EXPECT_FALSE(Add(c.name, c.cx, 150000)) << Utf16ToUtf8(c.name);
    EXPECT_EQ(GetLastError(), c.error) << Utf16ToUtf8(c.name);
  }
  std::u16string a4 = u"A4";
  // Clears the error left by the loop, so the code checked below comes from the deletion.
  SetLastError(0);
  EXPECT_FALSE(DeleteFormW(server_, a4.data()));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);  // a built-in form stays
  std::u16string unknown = u"Unknown";
  EXPECT_FALSE(DeleteFormW(server_, unknown.data()));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FORM_NAME);
  std::u16string mine = u"MINE";
  EXPECT_TRUE(DeleteFormW(server_, mine.data()));
  std::vector<BYTE> buffer;
  EXPECT_EQ(Find(Enum(buffer), u"Mine"), nullptr);
}

TEST_F(Forms, ClosedHandleAndOtherLevelsAreRefused) {
  DWORD needed = 0;
  DWORD returned = 0;
  EXPECT_FALSE(EnumFormsW(server_, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  HANDLE closed = nullptr;
  ASSERT_TRUE(OpenPrinterW(nullptr, &closed, nullptr));
  // The handle was valid until here, so the refusal below comes from closing it.
  ClosePrinter(closed);
  EXPECT_FALSE(EnumFormsW(closed, 1, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(DriverDirectory, AnswersTheX64FolderForThisEnvironmentOnly) {
  ScopedMachineRoot root;
  // No environment, the exact name and the name in another case must give the same folder.
  for (const char16_t* environment : {static_cast<const char16_t*>(nullptr), u"Windows x64", u"windows X64"}) {
    std::u16string env = environment != nullptr ? environment : u"";
    DWORD needed = 0;
    EXPECT_FALSE(GetPrinterDriverDirectoryW(nullptr, environment ? env.data() : nullptr, 1, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    const std::u16string expected = u"C:\\Windows\\System32\\spool\\drivers\\x64";
    // The size is in bytes and includes the terminator: two for each character plus one more.
    EXPECT_EQ(needed, (expected.size() + 1) * 2);
    WCHAR directory[MAX_PATH];
    ASSERT_TRUE(GetPrinterDriverDirectoryW(nullptr, environment ? env.data() : nullptr, 1,
                                           reinterpret_cast<LPBYTE>(directory), sizeof directory, &needed));
    EXPECT_EQ(WideView(directory), expected);
  }
  // An x64 machine has no answer for the x86 environment; the same call succeeds in
  // drivers_test.cpp once the processor is set to Intel.
  std::u16string x86 = u"Windows NT x86";
  DWORD needed = 0;
  WCHAR directory[MAX_PATH];
  EXPECT_FALSE(GetPrinterDriverDirectoryW(nullptr, x86.data(), 1, reinterpret_cast<LPBYTE>(directory), sizeof directory,
                                          &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ENVIRONMENT);
}

}  // namespace
