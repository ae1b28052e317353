// A fake Unidrv for the page hooks: a device whose host functions for the
// six page hooks record their calls and succeed, whose spool writes are
// collected, and a surface of the page's band that the test draws into
// between the hook calls, as GDI would.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "drv2k/com/enable.h"
#include "drv2k/com/hooks.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/print_log.h"
#include "drv2k/flow/test_reset.h"
#include "platform/win/files.h"
#include "platform/win/profile.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"
#include "tests/drv2k/support/data_folder.h"
#include "tests/drv2k/support/jobstream_fakes.h"

class FakePageHost {
 public:
  FakePageHost() {
    Current() = this;
    pdev.pfnUnidrv[UD_DrvStartDoc] = ToPFN(+[](SURFOBJ*, LPWSTR name, DWORD id) -> BOOL {
      Current()->calls.push_back("StartDoc " + Utf16ToUtf8(WideView(name)) + " " + std::to_string(id));
      return Current()->answer;
    });
    pdev.pfnUnidrv[UD_DrvStartPage] = ToPFN(+[](SURFOBJ*) -> BOOL { return Current()->Answer("StartPage"); });
    pdev.pfnUnidrv[UD_DrvEndDoc] = ToPFN(+[](SURFOBJ*, FLONG) -> BOOL { return Current()->Answer("EndDoc"); });
    pdev.pfnUnidrv[UD_DrvSendPage] = ToPFN(+[](SURFOBJ*) -> BOOL { return Current()->Answer("SendPage"); });
    pdev.pfnUnidrv[UD_DrvStartBanding] = ToPFN(+[](SURFOBJ*, POINTL* origin) -> BOOL {
      Current()->nextBandTop = 0;
      *origin = {0, 0};
      return Current()->Answer("StartBanding");
    });
    pdev.pfnUnidrv[UD_DrvNextBand] = ToPFN(+[](SURFOBJ* pso, POINTL* origin) -> BOOL {
      FakePageHost& host = *Current();
      host.nextBandTop += pso->sizlBitmap.cy;
      *origin = host.nextBandTop < host.pageRows ? POINTL{0, host.nextBandTop} : POINTL{-1, -1};
      return host.Answer("NextBand");
    });
    device.devobj.pdevOEM = &pdev;
    surface.dhpdev = reinterpret_cast<DHPDEV>(&device.devobj);
    CreateDirectoryW(u"C:\\Windows", nullptr);
    CreateDirectoryW(u"C:\\Windows\\Temp", nullptr);
    CreateDataFolder();
    ResetRenderStateForTests();
  }
  ~FakePageHost() {
    Current() = nullptr;
    ResetRenderStateForTests();
  }
  FakePageHost(const FakePageHost&) = delete;
  FakePageHost& operator=(const FakePageHost&) = delete;

  // A band surface of cx x cy pixels in the format's rows, its padding bytes
  // filled with pad so that a reader of padding shows.
  void SetBand(LONG cx, LONG cy, ULONG format, BYTE pad = 0x00) {
    const size_t stride =
        format == BMF_24BPP ? static_cast<size_t>((cx * 3 + 3) / 4 * 4) : static_cast<size_t>((cx + 31) / 32 * 4);
    bits.assign(stride * static_cast<size_t>(cy), pad);
    surface.sizlBitmap = {cx, cy};
    surface.iBitmapFormat = format;
    surface.cjBits = static_cast<ULONG>(bits.size());
    surface.pvBits = bits.data();
    surface.pvScan0 = bits.data();
    surface.lDelta = static_cast<LONG>(stride);
  }
  size_t Stride() const { return static_cast<size_t>(surface.lDelta); }

  // One banded page through the hooks: start of page, start of banding, and
  // per band the picture drawn into the 24-bit surface (colour(x, y) for
  // pixel x of the host's row y) followed by the next-band call, until the
  // host reports the page's end. The bands are bandRows high, bandCount of
  // them. FALSE when the start of banding fails, else the next-band calls'
  // last answer.
  template <class Colour>
  BOOL PrintBandedPage(LONG cx, LONG bandRows, LONG bandCount, Colour colour) {
    SetBand(cx, bandRows, BMF_24BPP);
    pageRows = bandRows * bandCount;
    EXPECT_TRUE(OEMStartPage(&surface));
    POINTL origin{};
    if (!OEMStartBanding(&surface, &origin)) return FALSE;
    for (;;) {
      for (LONG y = 0; y < bandRows; ++y) {
        for (LONG x = 0; x < cx; ++x) {
          const std::array<BYTE, 3> pixel = colour(x, origin.y + y);
          std::copy(pixel.begin(), pixel.end(), bits.begin() + static_cast<long>(Stride() * y + 3 * x));
        }
      }
      const BOOL answer = OEMNextBand(&surface, &origin);
      if (!answer || (origin.x == -1 && origin.y == -1)) return answer;
    }
  }

  // Names of the host functions called, in order.
  std::vector<std::string> calls;
  BOOL answer = TRUE;  // what every host function answers
  LONG pageRows = 0;   // rows of the page the host bands (its band count)
  LONG nextBandTop = 0;

  ScopedMachineRoot root;
  FakeSpoolDevice device;
  OEMPDEV pdev{};
  SURFOBJ surface{};
  std::vector<BYTE> bits;

 private:
  static FakePageHost*& Current() {
    static FakePageHost* host = nullptr;
    return host;
  }
  BOOL Answer(const char* name) {
    calls.emplace_back(name);
    return answer;
  }
};

inline std::string ProfileValue(LPCWSTR file, LPCWSTR section, LPCWSTR key) {
  WCHAR value[1024] = {};
  GetPrivateProfileStringW(section, key, u"<missing>", value, 1024, file);
  return Utf16ToUtf8(value);
}

inline void SetProfileValue(LPCWSTR file, LPCWSTR section, LPCWSTR key, LPCWSTR value) {
  ASSERT_TRUE(WritePrivateProfileStringW(section, key, value, file));
}
