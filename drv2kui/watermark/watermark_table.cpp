#include "drv2kui/watermark/watermark_table.h"

namespace {

constexpr WaterMarkOrder T = WaterMarkOrder::Turned;
constexpr WaterMarkOrder M = WaterMarkOrder::Mirrored;
constexpr bool kBoth = false;
constexpr bool kUsb = true;

}  // namespace

// The 600-dpi sizes are the papers at 600 dpi cut down to whole 32-dot
// steps. The landscape files are their portrait twins transposed, save the
// A6 origin. The 1200-dpi files are read by no printer path; the first three
// are taller than twice their 600-dpi twins, and their names carry no "V".
const std::array<WaterMarkFile, WATERMARK_FILE_COUNT> g_WaterMarkFiles = {{
    {u"WaterMarkVA4.bmp", 4960, 7008, 2386, 3436, T, kBoth},
    {u"WaterMarkVB5.bmp", 4288, 6048, 2000, 2800, T, kBoth},
    {u"WaterMarkV16K.bmp", 4576, 6368, 2200, 3000, T, kBoth},
    {u"WaterMarkVA5.bmp", 3488, 4960, 1600, 2266, T, kBoth},
    {u"WaterMarkV32K.bmp", 3168, 4576, 1480, 2180, T, kBoth},
    {u"WaterMarkVA6.bmp", 2464, 3488, 1200, 1700, T, kBoth},
    {u"WaterMarkVB6.bmp", 3008, 4288, 1400, 2000, T, kBoth},
    {u"WaterMarkVLETTER.bmp", 5088, 6592, 2500, 3300, T, kBoth},
    {u"WaterMarkHA4.bmp", 7008, 4960, 3436, 2386, M, kBoth},
    {u"WaterMarkHB5.bmp", 6048, 4288, 2800, 2000, M, kBoth},
    {u"WaterMarkH16K.bmp", 6368, 4576, 3000, 2200, M, kBoth},
    {u"WaterMarkHA5.bmp", 4960, 3488, 2266, 1600, M, kBoth},
    {u"WaterMarkH32K.bmp", 4576, 3168, 2180, 1480, M, kBoth},
    {u"WaterMarkHA6.bmp", 3488, 2464, 2000, 1000, M, kBoth},
    {u"WaterMarkHB6.bmp", 4288, 3008, 2000, 1400, M, kBoth},
    {u"WaterMarkHLETTER.bmp", 6592, 5088, 3300, 2500, M, kBoth},
    {u"WaterMarkVBank.bmp", 1984, 4000, 968, 977, T, kUsb},
    {u"WaterMarkHBank.bmp", 4000, 1984, 977, 968, M, kUsb},
    {u"WaterMarkA4_1200.bmp", 9920, 14144, 4772, 6872, T, kUsb},
    {u"WaterMarkB5_1200.bmp", 8576, 12272, 4000, 5600, T, kUsb},
    {u"WaterMarkC16K_1200.bmp", 9152, 12760, 4400, 6000, T, kUsb},
    {u"WaterMarkVA5_1200.bmp", 6976, 9920, 3200, 4532, T, kUsb},
    {u"WaterMarkV32K_1200.bmp", 6336, 9152, 2960, 4360, T, kUsb},
    {u"WaterMarkVA6_1200.bmp", 4928, 6976, 2400, 3400, T, kUsb},
    {u"WaterMarkVB6_1200.bmp", 6016, 8576, 2800, 4000, T, kUsb},
    {u"WaterMarkVLETTER_1200.bmp", 10176, 13184, 5000, 6600, T, kUsb},
    {u"WaterMarkVBank_1200.bmp", 3968, 8000, 1936, 1954, T, kUsb},
}};

bool WrittenBy(const WaterMarkFile& file, WaterMarkBuild build) {
  return build == WaterMarkBuild::Usb || !file.usbOnly;
}
