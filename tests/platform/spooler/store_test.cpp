// The spooler's state files as a person may have edited them: one write by
// a program changes only what it changed, and a file with a value that does
// not read is refused rather than written back without it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Creates the state folder when it is not there yet, so a test can place a file before the spooler
// has run at all.
fs::path StateFile(const char* name) { return *MapOrCreateWindowsFolder(u"C:\\Windows\\System32\\spool\\state") / name; }

// Opening with a null name gives a handle to the print server, which the form calls work on. The
// handle is closed whatever the call answered, and a failed open answers FALSE without making the
// call. Tests read the last error after this returns, so a successful close must not disturb it.
BOOL OnServer(const std::function<BOOL(HANDLE)>& call) {
  HANDLE server = nullptr;
  if (!OpenPrinterW(nullptr, &server, nullptr)) return FALSE;
  const BOOL result = call(server);
  ClosePrinter(server);
  return result;
}

// The name is copied because the structure takes a pointer to writable text. The form measures
// 1000 by 2000 with an imageable area covering all of it, which is the text the cases below expect
// in forms.txt.
BOOL AddForm(const char16_t* name) {
  std::u16string text(name);
  FORM_INFO_1W form{0, text.data(), {1000, 2000}, {0, 0, 1000, 2000}};
  return OnServer([&](HANDLE server) { return AddFormW(server, 1, reinterpret_cast<LPBYTE>(&form)); });
}

BOOL DeleteForm(const char16_t* name) {
  std::u16string text(name);
  return OnServer([&](HANDLE server) { return DeleteFormW(server, text.data()); });
}

// Deletes the index-th user form by the name the spooler lists it with, as
// the user-sizes page does.
BOOL DeleteListedUserForm(size_t index) {
  // The names are collected first and the deletion comes after, through the name exactly as
  // listed. The index counts user forms alone, from 0, and one past the last gives FALSE.
  return OnServer([&](HANDLE server) {
    DWORD needed = 0, count = 0;
    EnumFormsW(server, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (!EnumFormsW(server, 1, buffer.data(), needed, &needed, &count)) return FALSE;
    std::vector<std::u16string> names;
    for (DWORD i = 0; i < count; ++i) {
      FORM_INFO_1W form;
      std::memcpy(&form, buffer.data() + i * sizeof form, sizeof form);
      // This copies the text out of the buffer into a string of its own, which also gives
      // DeleteFormW the writable pointer it takes.
      if (form.Flags == FORM_USER) names.emplace_back(form.pName);
    }
    return index < names.size() ? DeleteFormW(server, names[index].data()) : FALSE;
  });
}

// Stores a printer's DEVMODE through PRINTER_INFO_9, or clears it with null.
BOOL SetUserDevMode(const char16_t* printer, DEVMODEW* dm) {
  // The structure holds just the pointer, so passing null through it is what asks for the stored
  // DEVMODE to be cleared.
  PRINTER_INFO_9W info{dm};
  std::u16string name(printer);
  HANDLE handle = nullptr;
  if (!OpenPrinterW(name.data(), &handle, nullptr)) return FALSE;
  const BOOL result = SetPrinterW(handle, 9, reinterpret_cast<LPBYTE>(&info), 0);
  ClosePrinter(handle);
  return result;
}

// The shortest DEVMODE the spooler takes: its sizes and nothing after them.
BOOL SetShortDevMode(const char16_t* printer) {
  DEVMODEW dm{};
  // The offset of dmDriverExtra is 70 and the field takes 2 bytes, which makes 72. The extra size
  // stays 0, so nothing beyond those bytes belongs to the DEVMODE although the variable itself is
  // larger.
  dm.dmSize = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);
  return SetUserDevMode(printer, &dm);
}

BOOL ClearDevMode(const char16_t* printer) { return SetUserDevMode(printer, nullptr); }

// The 72 bytes of that DEVMODE: its device name, the two versions, dmSize
// (0x48) and dmDriverExtra.
const std::string kShortDevModeHex = std::string(128, '0') + "00000000" + "4800" + "0000";

TEST(SpoolerStore, AWriteChangesOnlyWhatItChanged) {
  // The file is written as before, one change is made through the spooler, and the whole file must
  // then equal after, byte for byte.
  struct Case {
    const char* what;
    const char* file;
    std::string before;
    std::function<BOOL()> change;
    std::string after;
  };
  // New lines follow the file they join: in a CRLF file the added DevMode line ends in CRLF and
  // goes ahead of the blank line that closes the record. A last line ended by a lone carriage
  // return is completed with a line feed first. A record added to a file that has records gets a
  // blank line before it, but one added after a lone byte-order mark does not. Removing a record
  // takes its unknown fields and closing blank line along, while comments and foreign sections
  // after it stay.
  const Case cases[] = {
      {"a section and keys in another case, fields the spooler does not know", "printers.txt",
       "[printer]\nname=Office\ndriver=D\nPort=USB001\nComment=by the door\nLocation=2nd floor\nDevMode=0102\n\n",
       [] { return ClearDevMode(u"OFFICE"); },
       "[printer]\nname=Office\ndriver=D\nPort=USB001\nComment=by the door\nLocation=2nd floor\nDevMode=\n\n"},
      {"a field the record did not have goes after its last entry", "printers.txt",
       "# my printers\r\n[Printer]\r\nName=Office\r\nLocation=hall\r\n\r\n[Printer]\r\nName=Lab\r\n",
       [] { return SetShortDevMode(u"Office"); },
       "# my printers\r\n[Printer]\r\nName=Office\r\nLocation=hall\r\nDevMode=" + kShortDevModeHex +
           "\r\n\r\n[Printer]\r\nName=Lab\r\n"},
      {"a last line ended by a carriage return alone", "printers.txt", "[Printer]\nName=Office\r",
       [] { return SetShortDevMode(u"Office"); }, "[Printer]\nName=Office\r\nDevMode=" + kShortDevModeHex + "\r\n"},
      {"a Latin-1 name is written back as it was", "printers.txt", "[Printer]\nName=Caf\xe9 printer\nPort=LPT1:\n",
       [] { return SpoolerAddPrinter({u"New", u"D", u"USB002", 0, {}}); },
       "[Printer]\nName=Caf\xe9 printer\nPort=LPT1:\n\n[Printer]\nName=New\nDriver=D\nPort=USB002\nAttributes=0\n"
       "DevMode=\n\n"},
      {"a removed record takes its own lines, not its neighbours'", "printers.txt",
       "[Printer]\nName=Old\nNote=x\n\n# about Lab\n[Notes]\nowner=me\n[Printer]\nName=Lab\n",
       [] { return SpoolerDeletePrinter(u"old"); }, "# about Lab\n[Notes]\nowner=me\n[Printer]\nName=Lab\n"},
      {"a port's description", "ports.txt", "[Port]\nName=USB001\nKind=USB\nHost=\nDescription=desk printer",
       [] { return SpoolerAddPort({u"10.0.0.7", u"TCP/IP", u"10.0.0.7"}); },
       "[Port]\nName=USB001\nKind=USB\nHost=\nDescription=desk printer\n\n[Port]\nName=10.0.0.7\nKind=TCP/IP\n"
       "Host=10.0.0.7\n\n"},
      {"the first of two forms of one name is the one removed", "forms.txt",
       "[Form]\nName=X\nSize=1 2\nImageableArea=0 0 1 2\nNote=first\n\n[FORM]\nName=X\nSize=1 2\nImageableArea=0 0 1 "
       "2\nNote=second\n",
       [] { return DeleteForm(u"x"); }, "[FORM]\nName=X\nSize=1 2\nImageableArea=0 0 1 2\nNote=second\n"},
      {"an empty size reads as none and stays empty", "forms.txt", "[Form]\nName=Blank\nSize=\n",
       [] { return AddForm(u"Card"); },
       "[Form]\nName=Blank\nSize=\n\n[Form]\nName=Card\nSize=1000 2000\nImageableArea=0 0 1000 2000\n\n"},
      {"a header with blanks before it is a record of its own", "printers.txt",
       "[Printer]\nName=Old\nPort=LPT1:\n  [Printer]\nName=Office\nDriver=Generic\n",
       [] { return SpoolerDeletePrinter(u"Old"); }, "  [Printer]\nName=Office\nDriver=Generic\n"},
      {"a tab-led form header after the removed form", "forms.txt",
       "[Form]\nName=Gone\nSize=1 2\n\t[Form]\nName=Kept\nSize=1 2\n", [] { return DeleteForm(u"gone"); },
       "\t[Form]\nName=Kept\nSize=1 2\n"},
      {"blanks around = read as meant", "forms.txt",
       "[Form]\nName = Spaced\nSize = 100000 200000\n\n[Form]\nName=Other\n", [] { return DeleteForm(u"Spaced"); },
       "[Form]\nName=Other\n"},
      {"a name that starts with a blank, as the store writes it, keeps the blank", "forms.txt",
       "[Form]\nName= Lead\nSize=1 2\n\n[Form]\nName=Lead\nSize=1 2\n", [] { return DeleteForm(u" Lead"); },
       "[Form]\nName=Lead\nSize=1 2\n"},
      {"a changed value keeps the blanks around its =", "printers.txt", "[Printer]\n  Name = Office\nDevMode =\t0102\n",
       [] { return ClearDevMode(u"Office"); }, "[Printer]\n  Name = Office\nDevMode =\t\n"},
      {"a byte-order mark is nothing before the first record and stays", "printers.txt",
       "\xEF\xBB\xBF[Printer]\nName=Office\n", [] { return SetShortDevMode(u"Office"); },
       "\xEF\xBB\xBF[Printer]\nName=Office\nDevMode=" + kShortDevModeHex + "\n"},
      {"a byte-order mark alone stays before a first record", "forms.txt", "\xEF\xBB\xBF",
       [] { return AddForm(u"Card"); },
       "\xEF\xBB\xBF[Form]\nName=Card\nSize=1000 2000\nImageableArea=0 0 1000 2000\n\n"},
      {"names that differ only in bytes that are not UTF-8 are two forms", "forms.txt",
       "[Form]\nName=Caf\xe9\nSize=1 2\n\n[Form]\nName=Caf\xe8\nSize=1 2\n", [] { return DeleteListedUserForm(1); },
       "[Form]\nName=Caf\xe9\nSize=1 2\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh root for each case, so that no record written by an earlier case can be found by a
    // later one.
    ScopedMachineRoot root;
    ASSERT_TRUE(WriteFileAtomically(StateFile(c.file), c.before));
    ASSERT_TRUE(c.change());
    // The result is compared as raw bytes, so line endings, bytes that are not UTF-8 and the
    // byte-order mark count as well.
    EXPECT_EQ(ReadHostFile(StateFile(c.file)), c.after);
  }
}

TEST(SpoolerStore, AValueThatDoesNotReadIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* file;
    std::string text;
    const char* line;  // as the refusal names it
  };
  const Case cases[] = {
      {"forms.txt", "[Form]\nName=Big\nSize=1e9 5\n", "forms.txt line 3 cannot be read, so the machine's state was "
                                                         "left as it is: Size=1e9 5\n"},
      {"forms.txt", "[Form]\nName=A\nSize=1 2\nImageableArea=0 0 1\n", "line 4 cannot be read, so the machine's "
                                                                        "state was left as it is: ImageableArea=0 0 1"},
      {"forms.txt", "[Form]\nName=A\nSize=1 2 3\n", "line 3 cannot be read"},
      {"forms.txt", "[Form]\nName=A\nSize=10-20\n", "line 3 cannot be read"},
      {"printers.txt", "\n[Printer]\nName=P\nattributes=many\n", "line 4 cannot be read, so the machine's state was "
                                                                   "left as it is: attributes=many"},
      // Below the smallest signed 32-bit value, and above the largest unsigned
      // one: neither is a flag word.
      {"printers.txt", "[Printer]\nName=P\nAttributes=-2147483649\n", "line 3 cannot be read"},
      {"printers.txt", "[Printer]\nName=P\nAttributes=4294967296\n", "line 3 cannot be read"},
      {"printers.txt", "[Printer]\nName=P\nDevMode=0g\n", "line 3 cannot be read"},
      {"printers.txt", "[Printer]\nName=P\nDevMode=012\n", "line 3 cannot be read"},
      // A name with a NUL would reach a program cut short, as another name.
      {"forms.txt", "[Form]\nName=Nul\0Name\nSize=1 2\n\n[Form]\nName=Nul\nSize=1 2\n"s, "line 2 cannot be read"},
      {"printers.txt", "[Printer]\nName=P\nPort=USB\0\n"s, "line 3 cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScopedMachineRoot root;
    ASSERT_TRUE(WriteFileAtomically(StateFile(c.file), c.text));
    // The refusal ends the process with status 2, so the call runs in a child process and its
    // error output is searched for the text. Adding a form is enough to trigger it for
    // printers.txt too, though that is not the file a new form goes to.
    EXPECT_EXIT(AddForm(u"Card"), ::testing::ExitedWithCode(2), c.line);
    // The child worked on the same files on disk, so the parent can check here what it left
    // behind.
    EXPECT_EQ(ReadHostFile(StateFile(c.file)), c.text);
    // The other state file must not have appeared either: the refusal comes before any part of the
    // state is written.
    EXPECT_FALSE(fs::exists(StateFile(c.file == std::string("forms.txt") ? "printers.txt" : "forms.txt")));
  }
}

// A call whose file cannot be written (read-only, which holds even for root)
// fails with the error set, and the file stays as it was.
TEST(SpoolerStore, ACallWhoseFileCannotBeWrittenFailsAndChangesNothing) {
  struct Case {
    const char* file;
    std::function<BOOL()> call;
  };
  // Each call is paired with the file it has to write, and the records named here are those set up
  // in the loop below.
  const Case cases[] = {
      {"forms.txt", [] { return AddForm(u"Card"); }},
      {"forms.txt", [] { return DeleteForm(u"Mine"); }},
      {"printers.txt", [] { return SetShortDevMode(u"P"); }},
      {"printers.txt", [] { return SpoolerAddPrinter({u"Q", u"D", u"USB002", 0, {}}); }},
      {"printers.txt", [] { return SpoolerDeletePrinter(u"P"); }},
      {"ports.txt", [] { return SpoolerAddPort({u"IP_10.0.0.9", u"TCP/IP", u"10.0.0.9"}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScopedMachineRoot root;
    // These three calls create all three state files while they can still be written, and give the
    // deletions and the DEVMODE change a record to work on.
    ASSERT_TRUE(AddForm(u"Mine"));
    ASSERT_TRUE(SpoolerAddPrinter({u"P", u"D", u"USB001", 0, {}}));
    ASSERT_TRUE(SpoolerAddPort({u"IP_10.0.0.8", u"TCP/IP", u"10.0.0.8"}));
    const std::optional<std::string> before = ReadHostFile(StateFile(c.file));
    ASSERT_TRUE(before.has_value());
    // The permission is taken away after the contents were read for comparison, and the new root
    // in the next round starts again with writable files.
    fs::permissions(StateFile(c.file), fs::perms::owner_read);
    // With the error cleared, the write fault below can only come from the call, and it has to
    // outlast the closing of the handle in the helpers.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(c.call());
    EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
    EXPECT_EQ(ReadHostFile(StateFile(c.file)), before);
  }
}

}  // namespace
