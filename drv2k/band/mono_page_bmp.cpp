/*
 * Stores a banded page on disk as a 62-byte bitmap header followed by raw rows. CreateMonoPageBmp
 * writes the header, AppendMonoPageRows adds rows behind it, and ReadMonoPageBmp loads both back.
 * Every call opens and closes the file itself, so the path is all that links them, and creation
 * must come first because the other two open only an existing file.
 */
#include "drv2k/band/mono_page_bmp.h"

#include <algorithm>

#include "common/le_bytes.h"
#include "platform/holders/file_io.h"
#include "platform/holders/holder.h"

namespace {

constexpr WORD kBitmapType = 0x4D42;  // "BM"
constexpr DWORD kWhite = 0x00FFFFFF;
constexpr DWORD kBlack = 0x00000000;

BITMAPFILEHEADER DecodeFileHeader(std::span<const BYTE> b) {
  return {GetLe<WORD>(b, 0), GetLe<DWORD>(b, 2), GetLe<WORD>(b, 6), GetLe<WORD>(b, 8), GetLe<DWORD>(b, 10)};
}

BITMAPINFOHEADER DecodeInfoHeader(std::span<const BYTE> b) {
  return {GetLe<DWORD>(b, 14), GetLe<LONG>(b, 18),  GetLe<LONG>(b, 22),  GetLe<WORD>(b, 26),
          GetLe<WORD>(b, 28),  GetLe<DWORD>(b, 30), GetLe<DWORD>(b, 34), GetLe<LONG>(b, 38),
          GetLe<LONG>(b, 42),  GetLe<DWORD>(b, 46), GetLe<DWORD>(b, 50)};
}

}  // namespace

std::vector<BYTE> MonoPageBmpHeader(LONG width, LONG height) {
  std::vector<BYTE> header(kMonoPageHeaderBytes, 0);
  const std::span<BYTE> b(header);
  PutLe<WORD>(b, 0, kBitmapType);
  // States the size of the finished page although only the header is written now: 4992 x 7016
  // gives 624 * 7016 + 62 = 4378046 bytes.
  PutLe<DWORD>(b, 2, static_cast<DWORD>(width / 8 * height) + kMonoPageHeaderBytes);
  PutLe<DWORD>(b, 10, kMonoPageHeaderBytes);
  PutLe<DWORD>(b, 14, kMonoPageInfoHeaderBytes);
  PutLe<LONG>(b, 18, width);
  PutLe<LONG>(b, 22, height);
  PutLe<WORD>(b, 26, 1);
  PutLe<WORD>(b, 28, 1);
  // Palette entry 0 is white and entry 1 black, matching rows in which a set bit is black.
  PutLe<DWORD>(b, 54, kWhite);
  PutLe<DWORD>(b, 58, kBlack);
  return header;
}

BOOL CreateMonoPageBmp(LPCWSTR path, LONG width, LONG height) {
  HandleHolder file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.Valid() && WriteAll(file.get(), MonoPageBmpHeader(width, height));
}

BOOL AppendMonoPageRows(LPCWSTR path, std::span<const BYTE> rows) {
  HandleHolder file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // A newly opened file is positioned at its start, so without this seek the rows would overwrite
  // the header.
  if (!file.Valid() || SetFilePointer(file.get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER) return FALSE;
  return WriteAll(file.get(), rows);
}

BOOL ReadMonoPageBmp(LPCWSTR path, MonoPage& page, std::vector<BYTE>& rows, size_t minimum) {
  // A missing page stays missing: no empty file is left behind for it.
  HandleHolder file(CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return FALSE;
  const DWORD size = GetFileSize(file.get(), nullptr);
  if (size == INVALID_FILE_SIZE || size < kMonoPageHeaderBytes) return FALSE;
  page.headerBytes.assign(kMonoPageHeaderBytes, 0);
  const size_t held = size - kMonoPageHeaderBytes;
  rows.resize(std::max(held, minimum));
  // A failed read leaves headerBytes and rows already changed, but the two decoded headers
  // untouched.
  if (!ReadAll(file.get(), page.headerBytes) || !ReadAll(file.get(), std::span(rows).first(held))) return FALSE;
  // resize zeroes only elements it adds, so a reused buffer may still hold an earlier page here.
  // With 1000 bytes held and a minimum of 1200, the last 200 are cleared.
  std::fill(rows.begin() + static_cast<std::ptrdiff_t>(held), rows.end(), 0);
  page.fileHeader = DecodeFileHeader(page.headerBytes);
  page.infoHeader = DecodeInfoHeader(page.headerBytes);
  return TRUE;
}
