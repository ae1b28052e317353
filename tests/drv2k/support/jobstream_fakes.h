// Test doubles for the job stream: a device object whose host collects every
// write, one-bit pages built from a drawing rule and encoded to bytes, and
// the comparison of a decoded page with what was drawn.
#pragma once

#include "common/oemdev.h"
#include "drv2k/jobstream/jbig_encode.h"
#include "platform/unidrv/ddi.h"
#include "tools/decode-jobstream/jbig_decode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The host keeps its own context in the device object's engine handle.
struct FakeSpoolDevice {
  FakeSpoolDevice() {
    procs.DrvWriteSpoolBuf = [](PDEVOBJ pdevobj, PVOID buffer, DWORD size) -> DWORD {
      static_cast<FakeSpoolDevice*>(pdevobj->hEngine)->writes.emplace_back(static_cast<const char*>(buffer), size);
      return size;
    };
    devobj.hEngine = this;
    devobj.pDrvProcs = &procs;
    devobj.pPublicDM = &devmode;
    SetPrivateDevmode(OEMDEV{});
  }

  // The host keeps the private part as the record's bytes.
  void SetPrivateDevmode(const OEMDEV& oemdev) {
    oemBytes = oemdev.Encode();
    SetOEMDevHeader(oemBytes);
    devobj.pOEMDM = oemBytes.data();
  }
  FakeSpoolDevice(const FakeSpoolDevice&) = delete;
  FakeSpoolDevice& operator=(const FakeSpoolDevice&) = delete;

  // The job stream as the spooler would keep it.
  std::vector<uint8_t> Stream() const {
    std::vector<uint8_t> stream;
    for (const std::string& write : writes) stream.insert(stream.end(), write.begin(), write.end());
    return stream;
  }

  // A surface whose memory holds the given bytes, as the unbanded page leaves it.
  SURFOBJ SurfaceHolding(std::vector<BYTE>& bytes) {
    SURFOBJ surface{};
    surface.dhpdev = reinterpret_cast<DHPDEV>(&devobj);
    surface.pvBits = bytes.data();
    surface.cjBits = static_cast<ULONG>(bytes.size());
    return surface;
  }

  std::vector<std::string> writes;  // one entry per host write, as handed over
  DRVPROCS procs{};
  DEVMODEW devmode{};
  std::vector<BYTE> oemBytes;
  DEVOBJ devobj{};
};

// A page of width x height with rows padded to 32 bits (the padding white),
// black where drawn(x, y) holds.
struct TestPage {
  LONG width = 0;
  LONG height = 0;
  std::vector<BYTE> bits;

  size_t RowBytes() const { return static_cast<size_t>((width + 31) / 32 * 4); }
  bool Black(size_t x, size_t y) const { return (bits[y * RowBytes() + x / 8] >> (7 - x % 8)) & 1; }

  template <typename Rule>
  static TestPage Drawn(LONG width, LONG height, Rule drawn) {
    TestPage page{width, height, {}};
    page.bits.assign(page.RowBytes() * static_cast<size_t>(height), 0);
    for (LONG y = 0; y < height; ++y)
      for (LONG x = 0; x < width; ++x)
        if (drawn(x, y)) page.bits[static_cast<size_t>(y) * page.RowBytes() + static_cast<size_t>(x / 8)] |= 0x80 >> (x % 8);
    return page;
  }
};

inline std::vector<BYTE> EncodeToBytes(const BYTE* bits, LONG width, LONG height) {
  std::vector<BYTE> out;
  EXPECT_TRUE(EncodeJbig(bits, width, height, [&](const BYTE* b, size_t n) { out.insert(out.end(), b, b + n); }));
  return out;
}

inline std::vector<BYTE> EncodeToBytes(const TestPage& page) {
  return EncodeToBytes(page.bits.data(), page.width, page.height);
}

// How many pixels of a decoded page differ from the page that was encoded,
// padding columns included; every size mismatch counts as a failure.
inline size_t PixelsDiffering(const TestPage& page, const BilevelImage& image) {
  EXPECT_EQ(image.width, page.RowBytes() * 8);
  EXPECT_EQ(image.height, static_cast<unsigned long>(page.height));
  if (image.width != page.RowBytes() * 8 || image.height != static_cast<unsigned long>(page.height)) return SIZE_MAX;
  size_t differing = 0;
  for (unsigned long y = 0; y < image.height; ++y)
    for (unsigned long x = 0; x < image.width; ++x) differing += image.Black(x, y) != page.Black(x, y);
  return differing;
}
