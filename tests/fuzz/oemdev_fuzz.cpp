// Private DEVMODE records as they arrive from applications, stored printer
// settings and older drivers: any bytes, of any size, in either layout.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "common/oemdev.h"
#include "drv2k/com/devmode_requests.h"
#include "platform/win/errors.h"

namespace {

// Decoding settles every field (clamped ranges, terminated texts), so a
// decoded record must come back unchanged through its own encoding.
void CheckRoundTrip(std::span<const BYTE> record, OemDevLayout layout) {
  const std::vector<BYTE> encoded = OEMDEV::Decode(record, layout).Encode(layout);
  if (encoded.size() != OemDevSize(layout)) abort();
  if (OEMDEV::Decode(encoded, layout).Encode(layout) != encoded) abort();
  std::vector<BYTE> over(record.begin(), record.end());
  OEMDEV::Decode(record, layout).EncodeInto(over, layout);
}

// The host hands both records by pointer, each of cbBufSize bytes: the size
// this plug-in answered to OEMDM_SIZE, or whatever another host passes.
void ThroughHost(std::span<const BYTE> record, DWORD mode, DWORD bufSize) {
  std::vector<BYTE> in(record.begin(), record.end());
  in.resize(bufSize, 0);
  std::vector<BYTE> out(bufSize, 0xCD);
  DEVMODEW publicIn{};
  DEVMODEW publicOut{};
  OEMDMPARAM param{};
  param.cbSize = sizeof(param);
  param.pPublicDMIn = &publicIn;
  param.pPublicDMOut = &publicOut;
  param.pOEMDMIn = in.data();
  param.pOEMDMOut = out.data();
  param.cbBufSize = bufSize;
  if (FAILED(DevMode(kRenderDevMode, mode, &param))) abort();
  if (bufSize >= OEMDEV_BUILD_SIZE && !IsKnownOemDev(out)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const BYTE> record(data, size);
  CheckRoundTrip(record, OemDevLayout::X86);
  CheckRoundTrip(record, OemDevLayout::X64);

  // Exactly the given bytes: nothing beyond them may be read.
  std::vector<BYTE> out(OEMDEV_BUILD_SIZE, 0xCD);
  ConvertOEMDevmode(kRenderDevMode, record, out, nullptr);
  if (!IsKnownOemDev(out)) abort();
  SetDefault_OemDev(kRenderDevMode, out, record, nullptr);

  for (DWORD mode : {OEMDM_DEFAULT, OEMDM_CONVERT, OEMDM_MERGE}) {
    ThroughHost(record, mode, OEMDEV_BUILD_SIZE);
    ThroughHost(record, mode, static_cast<DWORD>(size));
  }
  return 0;
}
