#include "drv2kui/watermark/watermark_file.h"

#include "common/le_bytes.h"
#include "platform/holders/file_io.h"
#include "platform/holders/holder.h"
#include "platform/win/errors.h"

namespace {

constexpr WORD kSignature = 0x4D42;  // "BM"
constexpr DWORD kBlackPaletteEntry = 0x00000000;
constexpr DWORD kWhitePaletteEntry = 0x00FFFFFF;  // blue, green, red, 0

// The new file's folder: path up to its last separator.
std::u16string FolderOf(const std::u16string& path) {
  const size_t cut = path.find_last_of(u"\\/");
  return cut == std::u16string::npos ? std::u16string(u".") : path.substr(0, cut);
}

bool WriteContents(const std::u16string& temp, std::span<const BYTE> header, std::span<const BYTE> image) {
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

bool WriteWaterMarkFile(const std::u16string& path, LONG width, LONG height, std::span<const BYTE> image) {
  const auto header = WaterMarkHeader(width, height, image.size());
  WCHAR temp[MAX_PATH] = {};
  if (GetTempFileNameW(FolderOf(path).c_str(), u"WMK", 0, temp) == 0) return false;
  if (WriteContents(temp, header, image) && MoveFileExW(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  const DWORD error = GetLastError();
  DeleteFileW(temp);
  SetLastError(error);
  return false;
}
