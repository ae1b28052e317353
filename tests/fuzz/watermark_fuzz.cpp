// Watermark bitmap files as the render plug-in finds them in the data folder:
// written by the UI plug-in, by an older driver or by hand, any bytes of any
// size. Whatever the file holds, the page keeps its size and every merge
// reads only inside the file and the page.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/oemdev.h"
#include "drv2k/page/watermark_merge.h"
#include "platform/win/sim/machine.h"
#include "tests/fuzz/machine_input.h"

namespace {

constexpr int kWidth = 40;  // rows of 8 bytes
constexpr int kHeight = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseFuzzMachine();
  for (const char16_t* name : {u"C:\\Program Files (x86)\\VK\\D4710LW\\WaterMarkVA4.bmp",
                               u"C:\\Program Files (x86)\\VK\\D4710LW\\WaterMarkHA4.bmp"}) {
    WriteInputFile(*MapWindowsPath(name), data, size);
  }
  DEVMODEW publicDM{};
  publicDM.dmPaperSize = 9;
  OEMDEV record;
  record.wm.printing = 1;
  std::vector<BYTE> privateDM = record.Encode();
  SetOEMDevHeader(privateDM);
  DEVOBJ devobj{};
  devobj.pPublicDM = &publicDM;
  devobj.pOEMDM = privateDM.data();
  SURFOBJ surface{};
  surface.dhpdev = reinterpret_cast<DHPDEV>(&devobj);

  std::vector<BYTE> page(8 * kHeight, 0x00);
  MergeWaterMarkV(&surface, page.data(), kWidth, kHeight);
  std::vector<BYTE> before(8 * kHeight, 0xFF);
  page = before;
  if (!MergeWaterMarkPortrait(&surface, page.data(), kWidth, kHeight) && page != before) abort();
  MergeWaterMarkH(&surface, page.data(), kWidth, kHeight);
  return 0;
}
