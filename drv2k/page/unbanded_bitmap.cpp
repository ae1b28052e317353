/*
 * Describes a page as bitmap headers in memory, turns them into file bytes and writes them in
 * front of the rows. The one-bit and colour surface builders share one helper that works out the
 * sizes, while the bare builder fills its own smaller set of fields. Writing a picture goes
 * through the encoder, so the header part of a file is 62 bytes long.
 */
#include "drv2k/page/unbanded_bitmap.h"

#include "common/le_bytes.h"
#include "drv2k/page/transforms_bits.h"
#include "platform/holders/file_io.h"
#include "platform/holders/holder.h"

namespace {

constexpr WORD kBitmapType = 0x4D42;  // "BM"
constexpr DWORD kFileHeaderBytes = 14;
constexpr DWORD kInfoHeaderBytes = 40;
// 14 + 40 + 2 palette entries of 4 bytes; without a palette the rows start at 54.
constexpr DWORD kOneBitOffset = 62;
constexpr DWORD kColourOffset = 54;
constexpr DWORD kWhite = 0x00FFFFFF;

// The image size is whole padded rows: a one-bit 100 x 10 surface has 16-byte rows, so 160 bytes
// of image and a file size of 222.
PageHeaders SurfaceHeaders(LONG width, LONG height, WORD bitCount, DWORD rowLength, DWORD offset) {
  PageHeaders h;
  const DWORD image = rowLength * static_cast<DWORD>(height);
  h.file = {kBitmapType, image + offset, 0, 0, offset};
  h.info.biSize = kInfoHeaderBytes;
  h.info.biWidth = width;
  h.info.biHeight = height;
  h.info.biPlanes = 1;
  h.info.biBitCount = bitCount;
  h.info.biCompression = BI_RGB;
  h.info.biSizeImage = image;
  return h;
}

}  // namespace

PageHeaders BareOneBitHeaders(LONG width, LONG height, DWORD imageBytes) {
  PageHeaders h;
  h.file = {kBitmapType, imageBytes + kOneBitOffset, 0, 0, kOneBitOffset};
  h.info.biSize = kInfoHeaderBytes;
  h.info.biWidth = width;
  h.info.biHeight = height;
  h.info.biPlanes = 1;
  h.info.biBitCount = 1;
  return h;
}

PageHeaders OneBitSurfaceHeaders(LONG width, LONG height) {
  PageHeaders h = SurfaceHeaders(width, height, 1, static_cast<DWORD>(PaddedRowLength(width)), kOneBitOffset);
  h.info.biClrUsed = h.info.biClrImportant = 2;
  h.palette[1] = kWhite;
  return h;
}

PageHeaders ColourSurfaceHeaders(LONG width, LONG height) {
  // A width of 5 needs 15 bytes and gets 16; a width of zero or less gives an empty row.
  const DWORD rowLength = width > 0 ? (static_cast<DWORD>(width) * 3 + 3) / 4 * 4 : 0;
  return SurfaceHeaders(width, height, 24, rowLength, kColourOffset);
}

// Each field goes to its own offset, so struct padding cannot shift the layout: bfSize starts at
// byte 2, straight after the two-byte type.
std::vector<BYTE> EncodePageHeaders(const PageHeaders& h) {
  std::vector<BYTE> bytes(kOneBitOffset, 0);
  const std::span<BYTE> b(bytes);
  PutLe<WORD>(b, 0, h.file.bfType);
  PutLe<DWORD>(b, 2, h.file.bfSize);
  PutLe<WORD>(b, 6, h.file.bfReserved1);
  PutLe<WORD>(b, 8, h.file.bfReserved2);
  PutLe<DWORD>(b, 10, h.file.bfOffBits);
  PutLe<DWORD>(b, kFileHeaderBytes + 0, h.info.biSize);
  PutLe<LONG>(b, kFileHeaderBytes + 4, h.info.biWidth);
  PutLe<LONG>(b, kFileHeaderBytes + 8, h.info.biHeight);
  PutLe<WORD>(b, kFileHeaderBytes + 12, h.info.biPlanes);
  PutLe<WORD>(b, kFileHeaderBytes + 14, h.info.biBitCount);
  PutLe<DWORD>(b, kFileHeaderBytes + 16, h.info.biCompression);
  PutLe<DWORD>(b, kFileHeaderBytes + 20, h.info.biSizeImage);
  PutLe<LONG>(b, kFileHeaderBytes + 24, h.info.biXPelsPerMeter);
  PutLe<LONG>(b, kFileHeaderBytes + 28, h.info.biYPelsPerMeter);
  PutLe<DWORD>(b, kFileHeaderBytes + 32, h.info.biClrUsed);
  PutLe<DWORD>(b, kFileHeaderBytes + 36, h.info.biClrImportant);
  PutLe<DWORD>(b, kFileHeaderBytes + kInfoHeaderBytes, h.palette[0]);
  PutLe<DWORD>(b, kFileHeaderBytes + kInfoHeaderBytes + 4, h.palette[1]);
  return bytes;
}

void WritePicture(const std::u16string& path, const PageHeaders& headers, std::span<const BYTE> rows) {
  if (path.empty()) return;
  HandleHolder file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  // The rows are written only after the whole header went out, so a failed header is not followed
  // by pixels.
  if (file.Valid() && WriteAll(file.get(), EncodePageHeaders(headers))) WriteAll(file.get(), rows);
}
