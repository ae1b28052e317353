/*
 * Sets up two printers, one with a stored DEVMODE and one without, and checks how the spooler
 * lists, opens, changes and removes them. Reads follow the Win32 pattern of a first call that
 * reports the size and a second that fills a buffer, whose records hold pointers into that same
 * buffer. Other tests go below the calls, to the text files the state is kept in, and check both
 * what is written there and how a hand-edited file is understood.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/winspool.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"

namespace {

// Builds a DEVMODE followed by its driver's private bytes, filled with a pattern that shows a
// shifted or cut copy: byte i is i * 3 modulo 256, so byte 100 is 300 - 256 = 44. The private size
// must fit the 16-bit dmDriverExtra, at most 65535.
std::vector<BYTE> DevModeBytes(SHORT paperSize, size_t privateBytes) {
  DEVMODEW dm{};
  dm.dmSize = sizeof dm;
  dm.dmDriverExtra = static_cast<WORD>(privateBytes);
  dm.dmPaperSize = paperSize;
  std::vector<BYTE> bytes(sizeof dm + privateBytes);
  std::memcpy(bytes.data(), &dm, sizeof dm);
  for (size_t i = 0; i < privateBytes; ++i) bytes[sizeof dm + i] = static_cast<BYTE>(i * 3);
  return bytes;
}

// The first printer carries 2392 private bytes after its DEVMODE; the second has no DEVMODE and a
// name outside ASCII. Listings are expected in the order of these additions.
class Printers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SpoolerAddPrinter({u"D4710LW", u"D4710LW", u"USB001", PRINTER_ATTRIBUTE_LOCAL, DevModeBytes(9, 2392)}));
    ASSERT_TRUE(
        SpoolerAddPrinter({u"Office \u00c9tage 2", u"Other Driver", u"IP_10.0.0.7", PRINTER_ATTRIBUTE_LOCAL, {}}));
  }

  ScopedMachineRoot root_;
};

// Asks for the size, checks the refusals of the protocol, then reads.
std::vector<BYTE> EnumPrintersTwice(DWORD flags, DWORD* returned) {
  DWORD needed = 0;
  *returned = 99;
  // The error is cleared and the count set to 99 beforehand, so that the checks below can pass
  // only if the call itself sets both. At least one printer must match the flags, as an empty
  // answer would succeed without a buffer.
  SetLastError(0);
  EXPECT_FALSE(EnumPrintersW(flags, nullptr, 2, nullptr, 0, &needed, returned));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(*returned, 0u);
  std::vector<BYTE> buffer(needed);
  // One byte less than the reported size must be refused too, which shows that the size is a real
  // limit and not a rough guess.
  EXPECT_FALSE(EnumPrintersW(flags, nullptr, 2, buffer.data(), needed - 1, &needed, returned));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_TRUE(EnumPrintersW(flags, nullptr, 2, buffer.data(), needed, &needed, returned));
  return buffer;
}

// Copies the record out of the raw bytes instead of casting. Its pointers still lead into the
// buffer, so the buffer must outlive their use.
PRINTER_INFO_2W InfoAt(const std::vector<BYTE>& buffer, size_t i) {
  PRINTER_INFO_2W info;
  std::memcpy(&info, buffer.data() + i * sizeof info, sizeof info);
  return info;
}

// Tells whether p starts behind the records and before the buffer's end. It looks at the start
// alone, not at how far the data behind p reaches.
bool InBuffer(const std::vector<BYTE>& buffer, const void* p, size_t afterRecords) {
  auto* b = static_cast<const BYTE*>(p);
  return b >= buffer.data() + afterRecords && b < buffer.data() + buffer.size();
}

TEST_F(Printers, LocalEnumerationAnswersEveryPrinterWithItsSettings) {
  // With no server name given, PRINTER_ENUM_NAME is expected to answer this machine's printers,
  // just as the local flag does, with or without others beside it.
  for (DWORD flags : {PRINTER_ENUM_LOCAL, PRINTER_ENUM_LOCAL | PRINTER_ENUM_NETWORK,
                      PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, PRINTER_ENUM_NAME}) {
    SCOPED_TRACE(flags);
    DWORD returned = 0;
    std::vector<BYTE> buffer = EnumPrintersTwice(flags, &returned);
    ASSERT_EQ(returned, 2u);
    const size_t records = 2 * sizeof(PRINTER_INFO_2W);
    PRINTER_INFO_2W first = InfoAt(buffer, 0);
    PRINTER_INFO_2W second = InfoAt(buffer, 1);
    EXPECT_EQ(WideView(first.pPrinterName), u"D4710LW");
    EXPECT_EQ(WideView(first.pDriverName), u"D4710LW");
    EXPECT_EQ(WideView(first.pPortName), u"USB001");
    EXPECT_EQ(first.Attributes, PRINTER_ATTRIBUTE_LOCAL);
    EXPECT_TRUE(InBuffer(buffer, first.pPrinterName, records));
    ASSERT_NE(first.pDevMode, nullptr);
    EXPECT_TRUE(InBuffer(buffer, first.pDevMode, records));
    // A caller reads the DEVMODE in place as a structure, so its address must be a multiple of 8
    // whatever the lengths of the names stored with it.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first.pDevMode) % 8, 0u);
    const std::vector<BYTE> stored = DevModeBytes(9, 2392);
    EXPECT_EQ(std::memcmp(first.pDevMode, stored.data(), stored.size()), 0);
    EXPECT_EQ(WideView(second.pPrinterName), u"Office \u00c9tage 2");
    EXPECT_EQ(WideView(second.pDriverName), u"Other Driver");
    EXPECT_EQ(second.pDevMode, nullptr);
  }
}

TEST_F(Printers, EnumerationWithoutLocalPrintersAnswersNone) {
  // Both start at 1, so the zeros below prove that the call wrote them.
  DWORD needed = 1;
  DWORD returned = 1;
  EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(returned, 0u);
  // Naming another server gives an empty success, not an error; a level that is not supported does
  // fail.
  std::u16string server = u"\\\\ELSEWHERE";
  EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_NAME, server.data(), 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(returned, 0u);
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 7, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
}

TEST_F(Printers, OpenByNameInAnyCaseAndReadLevel2) {
  std::u16string name = u"d4710lw";
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(printer, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterW(printer, 2, buffer.data(), needed, &needed));
  EXPECT_EQ(WideView(InfoAt(buffer, 0).pPrinterName), u"D4710LW");
  EXPECT_EQ(InfoAt(buffer, 0).pDevMode->dmPaperSize, 9);
  EXPECT_FALSE(GetPrinterW(printer, 4, buffer.data(), needed, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  // The buffer was sized for level 2 and is used again for level 5. The length passed is still the
  // variable that the refused level 4 call could write to, so that call must not have shrunk it
  // below what level 5 needs.
  ASSERT_TRUE(GetPrinterW(printer, 5, buffer.data(), needed, &needed));
  const auto* level5 = reinterpret_cast<const PRINTER_INFO_5W*>(buffer.data());
  EXPECT_EQ(WideView(level5->pPrinterName), u"D4710LW");
  EXPECT_EQ(WideView(level5->pPortName), u"USB001");
  EXPECT_TRUE(ClosePrinter(printer));
  // A closed handle stays refused, both for a second close and for a read with a buffer that was
  // large enough before.
  EXPECT_FALSE(ClosePrinter(printer));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(GetPrinterW(printer, 2, buffer.data(), needed, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(Printers, OpeningAnUnknownPrinterFails) {
  std::u16string wide = u"No Such Printer";
  char narrow[] = "No Such Printer";
  // A value other than null, so that the check below shows a failed open resetting the handle.
  HANDLE printer = reinterpret_cast<HANDLE>(1);
  EXPECT_FALSE(OpenPrinterW(wide.data(), &printer, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  EXPECT_EQ(printer, nullptr);
  EXPECT_FALSE(OpenPrinterA(narrow, &printer, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  // The narrow call takes its name as UTF-8: the bytes C3 89 are the accented capital in the
  // second printer's name.
  char known[] = "Office \xc3\x89tage 2";
  ASSERT_TRUE(OpenPrinterA(known, &printer, nullptr));
  EXPECT_TRUE(ClosePrinter(printer));
}

TEST_F(Printers, AddingAndDeletingKeepNamesUnique) {
  // The name alone decides: another driver and port do not make this a different printer.
  EXPECT_FALSE(SpoolerAddPrinter({u"D4710LW", u"X", u"USB002", 0, {}}));
  EXPECT_EQ(GetLastError(), ERROR_PRINTER_ALREADY_EXISTS);
  for (const char16_t* bad : {u"", u"Two\nLines", u"CR\r"}) {
    EXPECT_FALSE(SpoolerAddPrinter({bad, u"X", u"USB002", 0, {}}));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  }
  // A line break in any name would add lines of its own to the state file.
  for (auto [driver, port] : {std::pair<const char16_t*, const char16_t*>{u"X\n[Printer]", u"USB002"},
                              {u"X", u"USB002\r\nName=Injected"}}) {
    EXPECT_FALSE(SpoolerAddPrinter({u"New", driver, port, 0, {}}));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  // The ASCII letters differ in case from the stored name, while the accented letter is the same
  // in both. The second delete fails because the first one took the record.
  EXPECT_TRUE(SpoolerDeletePrinter(u"OFFICE \u00c9TAGE 2"));
  EXPECT_FALSE(SpoolerDeletePrinter(u"Office \u00c9tage 2"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  ASSERT_EQ(SpoolerListPrinters().size(), 1u);
  EXPECT_EQ(SpoolerListPrinters()[0].name, u"D4710LW");
}

TEST_F(Printers, StateIsPlainTextOnTheMachine) {
  auto file = MapWindowsPath(u"C:\\Windows\\System32\\spool\\state\\printers.txt");
  ASSERT_TRUE(file);
  auto text = ReadHostFile(*file);
  ASSERT_TRUE(text);
  // The attributes are written in decimal, so 64 is PRINTER_ATTRIBUTE_LOCAL (0x40), and the lines
  // end in a plain line feed.
  EXPECT_NE(text->find("[Printer]\nName=D4710LW\nDriver=D4710LW\nPort=USB001\nAttributes=64\nDevMode="),
            std::string::npos);
  EXPECT_NE(text->find("Name=Office \xc3\x89tage 2\n"), std::string::npos);
}

TEST_F(Printers, AHandEditedStateFileReadsTheSameOnceWrittenBack) {
  auto folder = MapWindowsPath(u"C:\\Windows\\System32\\spool\\state");
  ASSERT_TRUE(folder);
  // Two carriage returns before the line feed must both stay out of the name. Attributes of -1 and
  // 4294967295 are the same 32 bits, 0xFFFFFFFF, and a record without the field reads as 0.
  ASSERT_TRUE(WriteFileAtomically(*folder / "printers.txt",
                                  "[Printer]\r\nName=Signed\r\r\nAttributes=-1\r\n"
                                  "[Printer]\nName=Unsigned\nAttributes=4294967295\n"
                                  "[Printer]\nName=Plain\n"));
  ASSERT_TRUE(WriteFileAtomically(*folder / "forms.txt", "[Form]\nName=F\r\r\nSize=1000 2000\n"));
  struct Expected {
    const char16_t* name;
    DWORD attributes;
  };
  const Expected expected[] = {{u"Signed", 0xFFFFFFFF}, {u"Unsigned", 0xFFFFFFFF}, {u"Plain", 0}};
  // Runs twice, so the printer count is a lower bound: a fourth has been added by the second run.
  // An ASSERT in here leaves the lambda, not the test.
  auto check = [&](const char* when) {
    const std::vector<SpoolerPrinter> printers = SpoolerListPrinters();
    ASSERT_GE(printers.size(), 3u) << when;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(printers[i].name, expected[i].name) << when;
      EXPECT_EQ(printers[i].attributes, expected[i].attributes) << when;
    }
    HANDLE server = nullptr;
    ASSERT_TRUE(OpenPrinterW(nullptr, &server, nullptr));
    DWORD needed = 0, returned = 0;
    EnumFormsW(server, 1, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumFormsW(server, 1, buffer.data(), needed, &needed, &returned));
    FORM_INFO_1W last;
    // The form from the file is expected as the last record, behind whatever other forms the
    // spooler lists, so it is found from the returned count.
    std::memcpy(&last, buffer.data() + (returned - 1) * sizeof last, sizeof last);
    EXPECT_EQ(WideView(last.pName), u"F") << when;
    EXPECT_EQ(last.Size.cy, 2000) << when;
    ClosePrinter(server);
  };
  check("as edited");
  // Adding a printer makes the spooler write its state, so the second check reads the edited
  // records after that write.
  ASSERT_TRUE(SpoolerAddPrinter({u"Another", u"D4710LW", u"USB002", 0, {}}));
  check("once written back");
}

TEST_F(Printers, Level9StoresTheUsersDevModeBySizeAndReadsItBack) {
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"d4710lw"), &printer, nullptr));
  // The buffer holds more than the DEVMODE claims: only its own bytes go.
  std::vector<BYTE> written = DevModeBytes(11, 100);
  // These 16 bytes lie past dmSize + dmDriverExtra, the length the DEVMODE gives for itself, and
  // must not be stored.
  written.resize(written.size() + 16, 0xEE);
  PRINTER_INFO_9W info{reinterpret_cast<LPDEVMODEW>(written.data())};
  ASSERT_TRUE(SetPrinterW(printer, 9, reinterpret_cast<LPBYTE>(&info), 0));
  EXPECT_EQ(SpoolerFindPrinter(u"D4710LW")->devMode, DevModeBytes(11, 100));

  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(printer, 9, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterW(printer, 9, buffer.data(), needed, &needed));
  const auto* read = reinterpret_cast<const PRINTER_INFO_9W*>(buffer.data());
  ASSERT_NE(read->pDevMode, nullptr);
  const auto* bytes = reinterpret_cast<const BYTE*>(read->pDevMode);
  EXPECT_EQ(std::vector<BYTE>(bytes, bytes + sizeof(DEVMODEW) + 100), DevModeBytes(11, 100));

  // A DEVMODE too short to give its sizes, another level and a server
  // handle are refused; no DEVMODE clears what was stored.
  DEVMODEW tooShort{};
  // dmDriverExtra ends at byte 72, so a DEVMODE of 20 bytes stops before both of its size fields.
  tooShort.dmSize = 20;
  info.pDevMode = &tooShort;
  EXPECT_FALSE(SetPrinterW(printer, 9, reinterpret_cast<LPBYTE>(&info), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(SetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(&info), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  HANDLE server = nullptr;
  ASSERT_TRUE(OpenPrinterW(nullptr, &server, nullptr));
  EXPECT_FALSE(SetPrinterW(server, 9, reinterpret_cast<LPBYTE>(&info), 0));
  ClosePrinter(server);
  // The refused calls before this left the stored DEVMODE alone or not, but this one must leave it
  // empty.
  info.pDevMode = nullptr;
  ASSERT_TRUE(SetPrinterW(printer, 9, reinterpret_cast<LPBYTE>(&info), 0));
  EXPECT_TRUE(SpoolerFindPrinter(u"D4710LW")->devMode.empty());
  ClosePrinter(printer);
}

}  // namespace
