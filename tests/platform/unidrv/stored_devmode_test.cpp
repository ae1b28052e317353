// A printer's stored settings: the public DEVMODE, Unidrv's own part with
// the selections the public DEVMODE has no field for, and the plug-in's
// private part, byte for byte; settings stored before Unidrv kept its part;
// and stores that claim more than they hold.
#include "platform/unidrv/sim/stored_devmode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t kPublic = 220;

std::vector<BYTE> PublicBytes(WORD driverExtra) {
  DEVMODEW dm = DefaultDevmode(u"P1");
  dm.dmCopies = 4;
  dm.dmDriverExtra = driverExtra;
  std::vector<BYTE> bytes(kPublic);
  std::memcpy(bytes.data(), &dm, kPublic);
  return bytes;
}

std::vector<BYTE> Concat(std::vector<BYTE> a, const std::vector<BYTE>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(StoredDevmode, UnidrvsPartLiesBetweenThePublicAndThePrivatePart) {
  DEVMODEW dm = DefaultDevmode(u"P1");
  dm.dmCopies = 4;
  const std::vector<BYTE> bytes = JoinStoredDevmode(dm, {2, -1}, {0xA1, 0xA2, 0xA3});
  const std::vector<BYTE> expected = Concat(PublicBytes(8 + 2 * 4 + 3), {
                                                                            0x10, 0x00, 0x00, 0x00,  // its size, 16
                                                                            'U', 'N', 'D', 'V',      // its signature
                                                                            0x02, 0x00, 0x00, 0x00,  // selection 2
                                                                            0xFF, 0xFF, 0xFF, 0xFF,  // selection -1
                                                                            0xA1, 0xA2, 0xA3,        // the plug-in's part
                                                                        });
  EXPECT_EQ(bytes, expected);

  const std::optional<StoredDevmode> stored = SplitStoredDevmode(bytes);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->publicDM.dmCopies, 4);
  EXPECT_EQ(stored->publicDM.dmDriverExtra, 0);
  EXPECT_EQ(stored->driverSelections, (std::vector<LONG>{2, -1}));
  EXPECT_EQ(stored->privateDM, (std::vector<BYTE>{0xA1, 0xA2, 0xA3}));
}

TEST(StoredDevmode, SettingsStoredWithoutUnidrvsPartAreAllThePlugInsPart) {
  // The plug-in's part begins with its own size and signature.
  const std::vector<BYTE> privatePart = {0x0C, 0x00, 0x00, 0x00, 'T', 'F', 'S', 'M', 0x01, 0x00, 0x00, 0x00};
  const std::optional<StoredDevmode> stored = SplitStoredDevmode(Concat(PublicBytes(12), privatePart));
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(stored->driverSelections.empty());
  EXPECT_EQ(stored->privateDM, privatePart);
  EXPECT_EQ(stored->publicDM.dmCopies, 4);
}

TEST(StoredDevmode, APartThatClaimsWhatItDoesNotHoldIsRefused) {
  struct Case {
    const char* what;
    WORD driverExtra;
    std::vector<BYTE> extra;
  };
  const Case cases[] = {
      {"Unidrv's part beyond the driver's bytes", 12, {0x10, 0, 0, 0, 'U', 'N', 'D', 'V', 2, 0, 0, 0}},
      {"Unidrv's part shorter than its header", 8, {0x04, 0, 0, 0, 'U', 'N', 'D', 'V'}},
      {"a selection cut short", 10, {0x0A, 0, 0, 0, 'U', 'N', 'D', 'V', 2, 0}},
      {"the driver's bytes beyond the store", 16, {0x08, 0, 0, 0, 'U', 'N', 'D', 'V'}},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(SplitStoredDevmode(Concat(PublicBytes(c.driverExtra), c.extra)).has_value()) << c.what;
  // The same part whole is read.
  EXPECT_TRUE(SplitStoredDevmode(Concat(PublicBytes(12), {0x0C, 0, 0, 0, 'U', 'N', 'D', 'V', 2, 0, 0, 0})).has_value());
}

}  // namespace
