/*
 * Sends hand-built port records to the spooler and checks what becomes of them. The fixture opens
 * a handle on the Standard TCP/IP Port monitor, AddPort passes a record through XcvDataW, and
 * SpoolerListPorts shows the ports that result. Two answers are kept apart: the return value, with
 * GetLastError, tells whether the call was taken, while status_ tells what the monitor made of the
 * record. A refused record therefore still gives a true return.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/tcpxcv.h"
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/sim/testing.h"

namespace {

using Record = std::array<BYTE, 964>;

// Stores the value low byte first whatever the host's byte order: 9100 is 0x238C, so bytes 952 to
// 955 become 8C 23 00 00.
void PutDword(Record& record, size_t offset, DWORD value) {
  for (size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

// Writes no terminator and relies on the record being zeroed beforehand.
void PutText(Record& record, size_t offset, std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    record[offset + 2 * i] = static_cast<BYTE>(text[i] & 0xFF);
    record[offset + 2 * i + 1] = static_cast<BYTE>(text[i] >> 8);
  }
}

// A raw port record laid out by hand: name at 0, version 128, protocol 132,
// size 136, host 144, port number 952.
Record PortRecord(std::u16string_view name, std::u16string_view host) {
  Record record{};
  PutText(record, 0, name);
  PutDword(record, 128, 1);
  PutDword(record, 132, 1);
  PutDword(record, 136, 964);
  PutText(record, 144, host);
  PutDword(record, 952, 9100);
  return record;
}

class Transceiver : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = ",XcvMonitor Standard TCP/IP Port";
    ASSERT_TRUE(OpenPrinterA(name, &xcv_, nullptr));
  }
  void TearDown() override {
    // A test that closes the handle itself sets xcv_ to null, so that it is not closed twice.
    if (xcv_ != nullptr) ClosePrinter(xcv_);
  }
  BOOL AddPort(Record record, DWORD size = 964, const char16_t* command = u"AddPort") {
    DWORD needed = 7;
    // A mark that no success or refusal leaves behind, so a status that was never written can be
    // told from ERROR_SUCCESS, which is 0.
    status_ = 0xDEAD;
    return XcvDataW(xcv_, command, record.data(), size, nullptr, 0, &needed, &status_);
  }

  ScopedMachineRoot root_;
  HANDLE xcv_ = nullptr;
  DWORD status_ = 0;
};

TEST_F(Transceiver, AddPortAddsATcpIpPortOnceByItsName) {
  ASSERT_TRUE(AddPort(PortRecord(u"192.168.1.20", u"192.168.1.20")));
  EXPECT_EQ(status_, ERROR_SUCCESS);
  ASSERT_TRUE(AddPort(PortRecord(u"PRN.local", u"PRN.local")));
  // The host differs from the first record's, so the list shows whether the duplicate overwrote
  // anything.
  ASSERT_TRUE(AddPort(PortRecord(u"prn.LOCAL", u"10.0.0.9")));
  EXPECT_EQ(status_, ERROR_ALREADY_EXISTS) << "names are matched in any case";
  const auto ports = SpoolerListPorts();
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(ports[0].name, u"192.168.1.20");
  EXPECT_EQ(ports[0].kind, u"TCP/IP");
  EXPECT_EQ(ports[0].host, u"192.168.1.20");
  EXPECT_EQ(ports[1].host, u"PRN.local") << "the existing port keeps its host";
}

TEST_F(Transceiver, ARecordTheMonitorCannotTakeIsAnsweredWithItsStatus) {
  // 64 units fill bytes 0 to 127, and the version field at 128 follows directly.
  const std::u16string full(64, u'p');  // no room left for the terminator
  struct Case {
    const char* what;
    Record record;
    DWORD size;
  };
  Record version = PortRecord(u"a", u"a");
  PutDword(version, 128, 2);
  Record size = PortRecord(u"a", u"a");
  PutDword(size, 136, 962);
  Record protocol = PortRecord(u"a", u"a");
  PutDword(protocol, 132, 3);
  const Case cases[] = {
      {"short", PortRecord(u"a", u"a"), 963},   {"version", version, 964},
      {"size field", size, 964},                {"protocol", protocol, 964},
      {"no name", PortRecord(u"", u"a"), 964},  {"no host", PortRecord(u"a", u""), 964},
      {"unterminated", PortRecord(full, u"a"), 964},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(AddPort(c.record, c.size)) << c.what;
    EXPECT_EQ(status_, ERROR_INVALID_PARAMETER) << c.what;
  }
  // Protocol 2 is taken where 3 was refused. The single port counted at the end also proves that
  // none of the refused records added one.
  Record lpr = PortRecord(u"lpr", u"10.0.0.1");
  PutDword(lpr, 132, 2);
  EXPECT_TRUE(AddPort(lpr));
  EXPECT_EQ(status_, ERROR_SUCCESS);
  EXPECT_EQ(SpoolerListPorts().size(), 1u);
}

TEST_F(Transceiver, OnlyAKnownCommandOnATransceiverIsTaken) {
  EXPECT_FALSE(AddPort(PortRecord(u"a", u"a"), 964, u"DeletePort"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(status_, 0xDEADu);

  // An ordinary printer handle is valid but is no transceiver, so the same command and record fail
  // on it.
  ASSERT_TRUE(SpoolerAddPrinter({u"P", u"D", u"USB001", 0, {}}));
  HANDLE printer = nullptr;
  char16_t name[] = u"P";
  ASSERT_TRUE(OpenPrinterW(name, &printer, nullptr));
  Record record = PortRecord(u"a", u"a");
  DWORD needed = 0;
  DWORD status = 0;
  EXPECT_FALSE(XcvDataW(printer, u"AddPort", record.data(), 964, nullptr, 0, &needed, &status));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  ClosePrinter(printer);

  ASSERT_TRUE(ClosePrinter(xcv_));
  // The closed handle is used on purpose: it must be refused, not reach the monitor.
  EXPECT_FALSE(XcvDataW(xcv_, u"AddPort", record.data(), 964, nullptr, 0, &needed, &status));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  xcv_ = nullptr;

  char other[] = ",XcvMonitor Local Port";
  HANDLE handle = nullptr;
  EXPECT_FALSE(OpenPrinterA(other, &handle, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  EXPECT_TRUE(SpoolerListPorts().empty());
}

}  // namespace
