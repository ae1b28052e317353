// The device set-up: the halftone pattern and device gamma chosen per
// device, the capability changes handed back to Unidrv, and the switches of
// the settings file that steer them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/oemdev.h"
#include "drv2k/band/threshold_array.h"
#include "drv2k/com/device_settings.h"
#include "drv2k/com/device_setup.h"
#include "drv2k/com/enable.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/test_reset.h"
#include "platform/win/files.h"
#include "platform/win/native_system_info.h"
#include "platform/win/profile.h"
#include "platform/win/sim/debug_capture.h"
#include "platform/win/sim/system_settings.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"
#include "platform/win/sysinfo.h"
#include "tests/drv2k/support/data_folder.h"

namespace {

// None leaves the pattern pointer null, Base is the shared array itself, and Own is a separate
// allocation that has to be freed.
enum class Pattern { None, Base, Own };

// The first seven members are the input in the order HalftoneInput takes them, the last three the
// expected result. Value is an exponent times 100, and gamma is in ten-thousandths, so 10000
// stands for 1.0.
struct Case {
  SHORT Brightness;
  SHORT Resolution;
  bool Is2003;
  SHORT dmColor;
  INT Debug;
  INT Value;
  INT Gama;
  ULONG patternSize;
  Pattern pattern;
  LDECI4 gamma;
};

// Compares addresses and not contents: a copy with the same bytes as the base array would still
// count as Own.
Pattern KindOf(const DeviceHalftone& h) {
  if (h.pattern == nullptr) return Pattern::None;
  return h.pattern == g_BaseThresholdArray ? Pattern::Base : Pattern::Own;
}

// The base array is shared and must not reach delete[], so ownPattern decides and not whether the
// pointer is null.
void FreeOwn(const DeviceHalftone& h) {
  if (h.ownPattern) delete[] h.pattern;
}

// The state is reset before and after each test, so nothing a test leaves in the globals reaches
// the next one, whichever suite that belongs to.
class DeviceSetup : public ::testing::Test {
 protected:
  void SetUp() override { ResetRenderStateForTests(); }
  void TearDown() override { ResetRenderStateForTests(); }
  ScopedMachineRoot root;
};

// Brightness and Resolution first give a level, and 1200 dpi moves it up by one: {0, 1200}
// therefore gets the Base pattern just as {1, 600} does, and on Server 2003 {4, 1200} gets 9000
// where {4, 600} gets 7000. An exponent of 1.0 hands out the base array itself, without a copy.
// Level 0 has no pattern even with the switches on, and colour wins over Gama: the row with 250
// still expects 10000.
TEST_F(DeviceSetup, PatternAndGammaFollowLevelResolutionSystemColourAndSwitches) {
  const Case cases[] = {
      // Brightness, Resolution, Is2003, dmColor, Debug, Value, Gama -> size, pattern, gamma
      {3, 600, false, 1, 0, 100, 100, HT_PATSIZE_USER, Pattern::Own, 5000},
      {0, 600, false, 1, 0, 100, 100, HT_PATSIZE_8x8_M, Pattern::None, 5000},
      {1, 600, false, 1, 0, 100, 100, HT_PATSIZE_USER, Pattern::Base, 5000},
      {0, 1200, false, 1, 0, 100, 100, HT_PATSIZE_USER, Pattern::Base, 5000},
      {4, 1200, false, 1, 0, 100, 100, HT_PATSIZE_USER, Pattern::Own, 5000},
      {5, 1200, false, 1, 0, 100, 100, HT_PATSIZE_USER, Pattern::Own, 5000},
      // Windows Server 2003 prints monochrome with Unidrv's pattern and the
      // level's device gamma.
      {0, 600, true, 1, 0, 100, 100, HT_PATSIZE_8x8_M, Pattern::None, 5000},
      {1, 600, true, 1, 0, 100, 100, HT_PATSIZE_8x8_M, Pattern::None, 3000},
      {2, 600, true, 1, 0, 100, 100, HT_PATSIZE_8x8_M, Pattern::None, 4000},
      {3, 600, true, 1, 0, 100, 100, HT_PATSIZE_8x8_M, Pattern::None, 5000},
      {4, 600, true, 1, 0, 100, 100, HT_PATSIZE_8x8_M, Pattern::None, 7000},
      {4, 1200, true, 1, 0, 100, 100, HT_PATSIZE_8x8_M, Pattern::None, 9000},
      // Colour keeps the own pattern and uses a gamma of 1.0.
      {1, 600, true, 2, 0, 100, 100, HT_PATSIZE_USER, Pattern::Base, 10000},
      {3, 600, false, 2, 1, 100, 250, HT_PATSIZE_USER, Pattern::Base, 10000},
      // The test switches: Value sets the exponent, Gama the gamma.
      {3, 600, false, 1, 1, 100, 250, HT_PATSIZE_USER, Pattern::Base, 250},
      {0, 600, false, 1, 1, 100, 250, HT_PATSIZE_8x8_M, Pattern::None, 250},
      {3, 600, true, 1, 1, 100, 250, HT_PATSIZE_8x8_M, Pattern::None, 250},
      {1, 600, false, 1, 1, 140, 100, HT_PATSIZE_USER, Pattern::Own, 100},
      {3, 600, false, 1, 1, 0, 100, HT_PATSIZE_USER, Pattern::Own, 100},
      {3, 600, false, 1, 1, -50, 100, HT_PATSIZE_USER, Pattern::Own, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Brightness " << c.Brightness << " Resolution " << c.Resolution
                                      << " Is2003 " << c.Is2003 << " dmColor " << c.dmColor << " Debug "
                                      << c.Debug << " Value " << c.Value << " Gama " << c.Gama);
    // With Debug at 0 the other two switches are ignored: those rows pass a Gama of 100 and still
    // expect the gamma of the level.
    HalftoneInput input{c.Brightness, c.Resolution, c.Is2003, c.dmColor, {c.Debug, c.Value, c.Gama}};
    DeviceHalftone h = ChooseDeviceHalftone(input);
    EXPECT_EQ(c.patternSize, h.patternSize);
    EXPECT_EQ(c.pattern, KindOf(h));
    // The flag has to agree with the kind exactly. If it were set for Base, the shared array would
    // be deleted; if it were missing for Own, the allocation would be lost.
    EXPECT_EQ(c.pattern == Pattern::Own, h.ownPattern);
    EXPECT_EQ(c.gamma, h.gamma);
    FreeOwn(h);
  }
}

// Each threshold t becomes 0.5 + 255 x (t / 255)^exponent, cut to a whole number and held within 1
// to 254. Column 1 of the base is 51, a fifth of 255: an exponent of 1.4 gives 26.79 + 0.5, hence
// 27, and 1.8 gives 14.07 + 0.5, hence 14. The expected 251 for a Value of -50 fits an exponent of
// 0.01, as 255 x 0.2^0.01 + 0.5 is 251.43.
TEST_F(DeviceSetup, OwnPatternIsTheBaseArrayThroughTheToneCurve) {
  struct Expected {
    INT Value;               // exponent x 100, through the test switch
    std::vector<BYTE> row0;  // thresholds at columns 1..7 of row 0
    BYTE at129;              // row 1, column 1: the base's 3
  };
  const Expected cases[] = {
      {140, {27, 33, 83, 169, 189, 179, 113}, 1},
      // pow(3/255, 1.8) rounds to 0, which is raised to 1.
      {180, {14, 18, 60, 150, 174, 162, 90}, 1},
      // An exponent of 0 or less is held at a small positive one: no value
      // runs off the curve, and 255 is lowered to 254.
      {-50, {251, 251, 253, 254, 254, 254, 254}, 244},
  };
  // The expected rows are calculated from the base array, so these two samples stop the test early
  // if its contents have changed.
  ASSERT_EQ(67, g_BaseThresholdArray[0]);
  ASSERT_EQ(3, g_BaseThresholdArray[129]);
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.Value);
    // Debug is 1, so Value replaces the exponent that belongs to level 3.
    HalftoneInput input{3, 600, false, 1, {1, e.Value, 100}};
    DeviceHalftone h = ChooseDeviceHalftone(input);
    ASSERT_EQ(Pattern::Own, KindOf(h));
    EXPECT_EQ(e.row0, std::vector<BYTE>(h.pattern + 1, h.pattern + 8));
    // A row has 128 thresholds, so index 129 is 128 + 1.
    EXPECT_EQ(e.at129, h.pattern[129]);
    EXPECT_TRUE(std::all_of(h.pattern, h.pattern + kPatternBytes, [](BYTE v) { return v >= 1 && v <= 254; }));
    FreeOwn(h);
  }
}

TEST_F(DeviceSetup, CapabilitiesAskFor24BitsWithThePatternAndGamma) {
  struct Expected {
    DeviceHalftone halftone;
    ULONG side;  // of the pattern handed over
  };
  // The side follows the pattern: 128 when one is handed over and 0 when the pointer is null. The
  // const_cast is needed because DeviceHalftone holds a writable pointer; the array itself is not
  // changed here.
  const Expected cases[] = {
      {{HT_PATSIZE_USER, const_cast<LPBYTE>(g_BaseThresholdArray), false, 5000}, 128},
      {{HT_PATSIZE_8x8_M, nullptr, false, 3000}, 0},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.halftone.patternSize);
    GDIINFO gdi{};
    // Two fields are set beforehand for opposite reasons: ulHorzRes must survive the call, and the
    // 1 in cBitsPixel must be replaced by 24.
    gdi.ulHorzRes = 4960;
    gdi.cBitsPixel = 1;
    ApplyDeviceHalftone(&gdi, e.halftone);
    EXPECT_EQ(e.halftone.patternSize, gdi.ulHTPatternSize);
    // The three colour planes share one pattern, so there is a single allocation to free, however
    // many of these pointers are set.
    EXPECT_EQ(e.halftone.pattern, gdi.pHTPatA);
    EXPECT_EQ(e.halftone.pattern, gdi.pHTPatB);
    EXPECT_EQ(e.halftone.pattern, gdi.pHTPatC);
    EXPECT_EQ(e.side, gdi.cxHTPat);
    EXPECT_EQ(e.side, gdi.cyHTPat);
    EXPECT_EQ(e.halftone.gamma, gdi.ciDevice.RedGamma);
    EXPECT_EQ(e.halftone.gamma, gdi.ciDevice.GreenGamma);
    EXPECT_EQ(e.halftone.gamma, gdi.ciDevice.BlueGamma);
    // The two depths differ on purpose: the surface is 24 bits per pixel, while the halftone
    // output format is 1 bit per pixel.
    EXPECT_EQ(HT_FORMAT_1BPP, gdi.ulHTOutputFormat);
    EXPECT_EQ(24u, gdi.cBitsPixel);
    EXPECT_EQ(1u, gdi.cPlanes);
    EXPECT_EQ(0xFFFFFFFFu, gdi.ulNumColors);
    EXPECT_EQ(0xFFFFFFFFu, gdi.ulNumPalReg);
    EXPECT_EQ(4960u, gdi.ulHorzRes);  // untouched
  }
}

TEST_F(DeviceSetup, DebugSwitchAppendsEachPatternToItsDumpFile) {
  // The folder D under the simulated root stands for the drive D:. It has to exist, since the dump
  // does not create it.
  std::filesystem::create_directories(root.path() / "D");
  HalftoneInput input{3, 600, false, 1, {1, 100, 250}};
  // An exponent of 1.0 chooses the base array, so there is nothing to free, and the pattern is
  // dumped all the same.
  for (int i = 0; i < 2; ++i) FreeOwn(ChooseDeviceHalftone(input));

  std::ifstream dump(root.path() / "D" / "halftone100.txt", std::ios::binary);
  ASSERT_TRUE(dump.good());
  std::vector<std::string> lines;
  for (std::string line; std::getline(dump, line);) lines.push_back(line);
  // One dump is a rule of 50 equals signs and 128 rows, 129 lines in all. The second dump
  // therefore starts at index 129, which shows that the file is appended to and not replaced.
  ASSERT_EQ(2u * 129u, lines.size());
  EXPECT_EQ(std::string(50, '=') + "\r", lines[0]);
  EXPECT_EQ(std::string(50, '=') + "\r", lines[129]);
  // Row 0: the base array itself at an exponent of 1.0.
  EXPECT_EQ(0u, lines[1].rfind("  67,  51,  59, 114, 190, 206, 198, 143,  64,  48,  56, 111,", 0));
  // 128 numbers of four places and a comma each make 640 characters. The one more is the carriage
  // return, which stays because the file is opened as binary and getline removes only the line
  // feed.
  EXPECT_EQ(128u * 5u + 1u, lines[1].size());

  // Without the drive's folder nothing is written and the set-up goes on.
  std::filesystem::remove_all(root.path() / "D");
  // A dump that cannot be opened must not change the choice of the pattern.
  DeviceHalftone h = ChooseDeviceHalftone(input);
  EXPECT_EQ(Pattern::Base, KindOf(h));
}

// The step for 1200 dpi comes before the limit: 4 becomes 5, 5 becomes 6 and is held at 5, and 9
// becomes 10 and is held at 5 too. 300 dpi takes no step.
TEST_F(DeviceSetup, HalftoneLevelStepsDarkerAt1200Dpi) {
  const int expected[][3] = {
      // Brightness, Resolution, index
      {0, 600, 0}, {3, 600, 3}, {5, 600, 5}, {0, 1200, 1}, {4, 1200, 5}, {5, 1200, 5}, {3, 300, 3},
      // Out-of-range levels stay inside the tables.
      {-1, 600, 0}, {9, 1200, 5},
  };
  for (const auto& e : expected)
    EXPECT_EQ(e[2], HalftoneIndex(static_cast<SHORT>(e[0]), static_cast<SHORT>(e[1]))) << e[0] << " " << e[1];
}

// Windows XP x64 also reports version 5.2, so the version alone does not decide; product type and
// processor architecture tell the two apart. A 5.2 workstation on a 32-bit processor still counts
// as Server 2003 here.
TEST_F(DeviceSetup, Server2003IsVersion52ExceptTheX64Workstation) {
  struct Version {
    DWORD major, minor;
    BYTE productType;
    WORD architecture;
    BOOL expected;
  };
  const Version cases[] = {
      {5, 2, VER_NT_SERVER, PROCESSOR_ARCHITECTURE_INTEL, TRUE},
      {5, 2, VER_NT_SERVER, PROCESSOR_ARCHITECTURE_AMD64, TRUE},
      {5, 2, VER_NT_DOMAIN_CONTROLLER, PROCESSOR_ARCHITECTURE_AMD64, TRUE},
      {5, 2, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_INTEL, TRUE},
      {5, 2, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_AMD64, FALSE},
      {5, 1, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_INTEL, FALSE},
      {6, 0, VER_NT_SERVER, PROCESSOR_ARCHITECTURE_AMD64, FALSE},
      {6, 2, VER_NT_SERVER, PROCESSOR_ARCHITECTURE_AMD64, FALSE},
      {10, 0, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_AMD64, FALSE},
  };
  for (const Version& v : cases) {
    // The build number is the same in all rows, so the differences come from version, product type
    // and architecture alone.
    SetSimulatedVersion(v.major, v.minor, 3790, v.productType);
    SetSimulatedProcessorArchitecture(v.architecture);
    EXPECT_EQ(v.expected, IsWindows2003()) << v.major << "." << v.minor << " product " << int(v.productType)
                                           << " architecture " << v.architecture;
  }
}

// ---- through OEMEnablePDEV, with the settings file and the private DEVMODE

class EnablePdev : public DeviceSetup {
 protected:
  // The base class resets the state first. pOEMDM stays null until a test supplies a record, which
  // DeviceWithoutPrivatePartIsStillEnabled relies on.
  void SetUp() override {
    DeviceSetup::SetUp();
    CreateDataFolder();
    publicDM.dmColor = 1;
    publicDM.dmPaperWidth = 2100;
    publicDM.dmPaperLength = 2970;
    gdi.ulHorzRes = 4960;
    gdi.ulVertRes = 7016;
    devobj.dwSize = sizeof devobj;
    devobj.pPublicDM = &publicDM;
  }
  // A device left enabled is disabled while the simulated machine and the global state still
  // exist. The check is needed because OEMDisablePDEV clears pdevOEM, and a test may have called
  // it already.
  void TearDown() override {
    if (devobj.pdevOEM != nullptr) OEMDisablePDEV(&devobj);
    DeviceSetup::TearDown();
  }

  // The three header fields mark the bytes as this driver's record. The pointer is set last,
  // because the assignment to oemBytes may move the buffer.
  void SetPrivate(SHORT brightness, SHORT resolution) {
    OEMDEV record;
    record.dmExtraHdr.dwSize = OEMDEV_BUILD_SIZE;
    record.dmExtraHdr.dwSignature = OEM_SIGNATURE;
    record.dmExtraHdr.dwVersion = OEM_VERSION;
    record.Brightness = brightness;
    record.Resolution = resolution;
    oemBytes = record.Encode();
    devobj.pOEMDM = oemBytes.data();
  }

  // Stores the result in the DEVOBJ, where OEMDisablePDEV looks for it. A device that is still
  // enabled has to be disabled first, or its pointer is overwritten and its pattern lost.
  PDEVOEM Enable(GDIINFO* pGdi) {
    devobj.pdevOEM = OEMEnablePDEV(&devobj, nullptr, 0, nullptr, sizeof gdi, pGdi, 0, nullptr, nullptr);
    return devobj.pdevOEM;
  }

  // OEMEnablePDEV writes sizes into the private bytes, so they are decoded again at each call.
  OEMDEV Private() const { return OEMDEV::Decode(oemBytes); }

  DEVMODEW publicDM{};
  GDIINFO gdi{};
  DEVOBJ devobj{};
  std::vector<BYTE> oemBytes;
};

TEST_F(EnablePdev, DeviceGetsItsOwnPatternAndThePrivatePartTheSizes) {
  SetPrivate(3, 600);
  ASSERT_NE(nullptr, Enable(&gdi));
  EXPECT_EQ(HT_PATSIZE_USER, gdi.ulHTPatternSize);
  ASSERT_NE(nullptr, gdi.pHTPatA);
  EXPECT_NE(g_BaseThresholdArray, gdi.pHTPatA);
  // GDIINFO only borrows the pattern; the device keeps the pointer through which it is freed
  // later.
  EXPECT_EQ(static_cast<POEMPDEV>(devobj.pdevOEM)->pHTPattern, gdi.pHTPatA);
  EXPECT_EQ(39, gdi.pHTPatA[0]);
  EXPECT_EQ(5000, gdi.ciDevice.RedGamma);
  EXPECT_EQ(24u, gdi.cBitsPixel);

  OEMDEV record = Private();
  // The user size comes from the paper size of the public DEVMODE, the two resolutions from the
  // GDIINFO handed in.
  EXPECT_EQ(2100, record.UserWidth);
  EXPECT_EQ(2970, record.UserLength);
  EXPECT_EQ(4960u, record.ulHorzRes);
  EXPECT_EQ(7016u, record.ulVertRes);
  EXPECT_EQ(0, static_cast<POEMPDEV>(devobj.pdevOEM)->fBanding);
  // The pattern lives with the device and goes with it (the leak checker
  // of the sanitizer build watches the other half).
  OEMDisablePDEV(&devobj);
  EXPECT_EQ(nullptr, devobj.pdevOEM);
}

TEST_F(EnablePdev, SettingsFileSwitchesSteerTheSetUp) {
  SetPrivate(3, 600);
  // The folder is made for both builds, so that a missing dump in the network build means that
  // none was tried, not that it had nowhere to go.
  std::filesystem::create_directories(root.path() / "D");
  WritePrivateProfileStringW(u"HalfTone", u"Debug", u"1", kSettingsFile);
  WritePrivateProfileStringW(u"HalfTone", u"Value", u"100", kSettingsFile);
  WritePrivateProfileStringW(u"HalfTone", u"Gama", u"250", kSettingsFile);
  ASSERT_NE(nullptr, Enable(&gdi));
  // Only the USB build dumps the pattern it chose.
  EXPECT_EQ(std::filesystem::exists(root.path() / "D" / "halftone100.txt"), !kTestedBuild.network);
  if (kTestedBuild.network) {
    // Not read: level 3 keeps its curve (1.4) and the plain device gamma;
    // the base matrix's first 67 becomes 0.5 + 255 x (67 / 255)^1.4 = 39.75.
    ASSERT_NE(g_BaseThresholdArray, gdi.pHTPatA);
    EXPECT_EQ(static_cast<POEMPDEV>(devobj.pdevOEM)->pHTPattern, gdi.pHTPatA);
    EXPECT_EQ(gdi.pHTPatA[0], 39);
    EXPECT_EQ(5000, gdi.ciDevice.GreenGamma);
  } else {
    EXPECT_EQ(g_BaseThresholdArray, gdi.pHTPatA);
    EXPECT_EQ(250, gdi.ciDevice.GreenGamma);
    // The base array belongs to no device, so the device keeps no pointer that disabling it would
    // free.
    EXPECT_EQ(nullptr, static_cast<POEMPDEV>(devobj.pdevOEM)->pHTPattern);
  }
}

// Only the network build traces the level among the capabilities.
TEST_F(EnablePdev, LevelIsTracedInTheNetworkBuild) {
  SetPrivate(4, 600);
  // The capture has to exist before the device is enabled, as the line is written during that
  // call.
  DebugCapture capture;
  ASSERT_NE(nullptr, Enable(&gdi));
  const std::vector<std::string> lines = capture.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "OEMUNI:  <<< pGdiInfo >>> Brightness 4\r\n"),
            ForBuild(0, 1));
}

// The simulated machine does not report Server 2003 by itself, as the next test shows, so the
// standard pattern and the gamma of 4000 for level 2 can only come from the switch in the file.
TEST_F(EnablePdev, RememberedServer2003SwitchSkipsTheProbe) {
  SetPrivate(2, 600);
  WritePrivateProfileStringW(u"DRVDRV", u"Is2003", u"1", kSettingsFile);
  ASSERT_NE(nullptr, Enable(&gdi));
  EXPECT_EQ(HT_PATSIZE_8x8_M, gdi.ulHTPatternSize);
  EXPECT_EQ(nullptr, gdi.pHTPatA);
  EXPECT_EQ(4000, gdi.ciDevice.RedGamma);
}

TEST_F(EnablePdev, PositiveProbeIsRememberedInTheSettingsFile) {
  auto remembered = [] {
    WCHAR value[16] = {};
    GetPrivateProfileStringW(u"DRVDRV", u"Is2003", u"<none>", value, 16, kSettingsFile);
    return Utf16ToUtf8(value);
  };
  SetPrivate(2, 600);
  ASSERT_NE(nullptr, Enable(&gdi));
  // A negative answer is not stored, so the next set-up asks the system again. That is why the
  // second Enable below notices the changed version.
  EXPECT_EQ("<none>", remembered());
  EXPECT_EQ(HT_PATSIZE_USER, gdi.ulHTPatternSize);
  OEMDisablePDEV(&devobj);

  SetSimulatedVersion(5, 2, 3790, VER_NT_SERVER);
  ASSERT_NE(nullptr, Enable(&gdi));
  EXPECT_EQ("1", remembered());
  EXPECT_EQ(HT_PATSIZE_8x8_M, gdi.ulHTPatternSize);
  EXPECT_EQ(4000, gdi.ciDevice.RedGamma);
}

// Without a GDIINFO there are no resolutions to record, so the old 100 and 200 are set to 0 and do
// not linger as if they were current. The user size does not depend on it and is still filled in.
TEST_F(EnablePdev, WithoutCapabilitiesTheRecordComesBackAndTheSizesAreCleared) {
  OEMDEV record;
  record.dmExtraHdr.dwSize = OEMDEV_BUILD_SIZE;
  record.ulHorzRes = 100;
  record.ulVertRes = 200;
  oemBytes = record.Encode();
  devobj.pOEMDM = oemBytes.data();
  ASSERT_NE(nullptr, Enable(nullptr));
  EXPECT_EQ(0u, Private().ulHorzRes);
  EXPECT_EQ(0u, Private().ulVertRes);
  EXPECT_EQ(2100, Private().UserWidth);
}

// Both DEVMODE pointers are null here. The set-up falls back to level 0, which has no pattern of
// its own, and to a gamma of 5000.
TEST_F(EnablePdev, DeviceWithoutPrivatePartIsStillEnabled) {
  devobj.pPublicDM = nullptr;
  ASSERT_NE(nullptr, Enable(&gdi));
  EXPECT_EQ(HT_PATSIZE_8x8_M, gdi.ulHTPatternSize);  // level 0
  EXPECT_EQ(5000, gdi.ciDevice.RedGamma);
}

TEST_F(EnablePdev, FirstSetUpAfterAJobEndedRestartsThePageCount) {
  SetPrivate(1, 600);
  g_JobState.sPageNum = 4;
  ASSERT_NE(nullptr, Enable(&gdi));
  EXPECT_EQ(4, g_JobState.sPageNum);  // a job still running keeps counting
  OEMDisablePDEV(&devobj);

  // The flag is used up by the next set-up, which clears the count and the flag together. If it
  // stayed set, a later set-up in the middle of a job would restart the count again.
  g_JobState.jobEnded = true;
  ASSERT_NE(nullptr, Enable(&gdi));
  EXPECT_EQ(0, g_JobState.sPageNum);
  EXPECT_FALSE(g_JobState.jobEnded);
}

TEST_F(EnablePdev, ResetCarriesNothingOver) {
  DEVOBJ other{};
  EXPECT_TRUE(OEMResetPDEV(&devobj, &other));
  EXPECT_EQ(nullptr, other.pdevOEM);
}

}  // namespace
