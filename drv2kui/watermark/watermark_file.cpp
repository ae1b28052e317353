/*
 * Lays out a one-bit BMP file and writes it under a temporary name. WriteWaterMarkFile builds the
 * header, has StagedFiles create the new file and fills it; the real path is not touched here.
 */
#include "drv2kui/watermark/watermark_file.h"

#include "common/le_bytes.h"
#include "platform/holders/file_io.h"
#include "platform/holders/holder.h"

namespace {

constexpr WORD kSignature = 0x4D42;  // "BM"
constexpr DWORD kBlackPaletteEntry = 0x00000000;
constexpr DWORD kWhitePaletteEntry = 0x00FFFFFF;  // blue, green, red, 0

bool WriteContents(const std::u16string& temp, std::span<const BYTE> header, std::span<const BYTE> image) {
  // CREATE_ALWAYS empties and reuses the file NewFileFor just created. The holder is local, so the
  // handle is gone before the file is moved into place; sharing mode 0 would block that move.
  HandleHolder file(CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.Valid() && WriteAll(file.get(), header.first(WATERMARK_FILE_HEADER_BYTES)) &&
         WriteAll(file.get(), header.subspan(WATERMARK_FILE_HEADER_BYTES, WATERMARK_INFO_HEADER_BYTES)) &&
         WriteAll(file.get(), header.last(WATERMARK_PALETTE_BYTES)) && WriteAll(file.get(), image);
}

}  // namespace

std::array<BYTE, WATERMARK_HEADER_BYTES> WaterMarkHeader(LONG width, LONG height, size_t imageBytes) {
  std::array<BYTE, WATERMARK_HEADER_BYTES> h{};
  PutLe<WORD>(h, 0, kSignature);
  // The total size: 14 + 40 + 8 = 62 header bytes, so a 1000-byte image gives 1062. The pixel
  // offset at 10 is 62.
  PutLe<DWORD>(h, 2, static_cast<DWORD>(WATERMARK_HEADER_BYTES + imageBytes));
  PutLe<DWORD>(h, 10, static_cast<DWORD>(WATERMARK_HEADER_BYTES));
  PutLe<DWORD>(h, 14, static_cast<DWORD>(WATERMARK_INFO_HEADER_BYTES));
  PutLe<LONG>(h, 18, width);
  PutLe<LONG>(h, 22, height);
  PutLe<WORD>(h, 26, 1);  // planes
  PutLe<WORD>(h, 28, 1);  // bits per pixel
  // Compression, image size, resolutions and colour counts stay 0.
  PutLe<DWORD>(h, 54, kWhitePaletteEntry);
  PutLe<DWORD>(h, 58, kBlackPaletteEntry);
  return h;
}

bool WriteWaterMarkFile(const std::u16string& path, LONG width, LONG height, std::span<const BYTE> image,
                        StagedFiles& files) {
  const auto header = WaterMarkHeader(width, height, image.size());
  // The entry joins the set before its contents exist, so after a false return PutInPlace would
  // still move a partial file.
  const std::u16string file = files.NewFileFor(path);
  return !file.empty() && WriteContents(file, header, image);
}
