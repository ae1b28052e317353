/*
 * Makes bitmaps and copies pixels between contexts. Both makers wrap fresh Pixels in a
 * BitmapObject, check that they are not empty, and pass the object to the shared table, whose
 * handle goes back to the caller. A bitmap can be drawn on once it is selected into a memory
 * context; StretchBlt reaches the pixels of both its contexts through that selection.
 */
#include "platform/gdi/dib.h"

#include <cstdint>
#include <cstdlib>

#include "platform/gdi/bitmap_resources_store.h"
#include "platform/gdi/object_table.h"
#include "platform/win/errors.h"

namespace {

constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// Values up to 0xFFFF count as numbers, the form MAKEINTRESOURCEW builds; anything larger is a
// pointer to text, which LoadBitmapW answers as not found.
bool IsIntResource(LPCWSTR name) { return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0; }

HBITMAP AddBitmap(BitmapObject bitmap) { return static_cast<HBITMAP>(AddObject(GdiObject{std::move(bitmap)})); }

// The source coordinate under the centre of destination pixel i, when n
// destination pixels show m source pixels.
LONG SourceIndex(LONG i, LONG n, LONG m) {
  // Doubling both sides keeps the half-pixel centre in whole numbers. Four pixels showing two give
  // 0, 0, 1, 1; two showing four give 1 and 3. As 2i + 1 is below 2n, the result stays below m.
  return static_cast<LONG>((2 * static_cast<int64_t>(i) + 1) * m / (2 * static_cast<int64_t>(n)));
}

// 24-bit uncompressed pictures in fresh memory only.
bool Supported(const BITMAPINFO* info, UINT usage, HANDLE section, DWORD offset) {
  if (!info || usage != DIB_RGB_COLORS || section || offset) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // INT32_MIN is refused because its absolute value, taken later for the row count, does not fit
  // in 32 bits.
  return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biPlanes == 1 && h.biBitCount == 24 && h.biCompression == BI_RGB &&
         h.biWidth > 0 && h.biHeight != 0 && h.biHeight != INT32_MIN;
}

}  // namespace

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
  if (bits) *bits = nullptr;
  // A null context is accepted; any other must be known to the table.
  if (dc && !FindDc(dc)) return nullptr;
  if (!Supported(info, usage, section, offset)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& h = info->bmiHeader;
  BitmapObject bitmap{Pixels(h.biWidth, std::abs(h.biHeight), h.biHeight > 0), true};
  if (bitmap.pixels.Empty()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (bits) *bits = bitmap.pixels.Memory();
  return AddBitmap(std::move(bitmap));
}

HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name) {
  auto picture = IsIntResource(name) ? FindBitmapResource(module, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)))
                                     : std::nullopt;
  if (!picture) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  BitmapObject bitmap{Pixels(picture->width, picture->height, true), false};
  if (bitmap.pixels.Empty()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  for (LONG y = 0; y < picture->height; ++y) {
    for (LONG x = 0; x < picture->width; ++x) {
      size_t at = static_cast<size_t>(y) * static_cast<size_t>(picture->width) + static_cast<size_t>(x);
      if (at < picture->pixels.size()) bitmap.pixels.Set(x, y, picture->pixels[at]);
    }
  }
  return AddBitmap(std::move(bitmap));
}

BOOL StretchBlt(HDC dest, int xDest, int yDest, int wDest, int hDest, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                DWORD rop) {
  DcPtr to = FindDc(dest);
  DcPtr from = FindDc(src);
  if (!to || !from) return FALSE;
  if (rop != SRCCOPY || wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0) return FailWith(ERROR_INVALID_PARAMETER);
  Pixels* target = DrawingPixels(*to);
  Pixels* source = DrawingPixels(*from);
  if (!target || !source) return FailWith(ERROR_INVALID_HANDLE);
  for (LONG j = 0; j < hDest; ++j) {
    int64_t ty = int64_t{yDest} + j;
    int64_t sy = int64_t{ySrc} + SourceIndex(j, hDest, hSrc);
    // Clipping is per pixel, so a rectangle may hang over either bitmap. The sums are 64-bit so
    // that large offsets cannot wrap back into range.
    if (ty < 0 || ty >= target->Height() || sy < 0 || sy >= source->Height()) continue;
    for (LONG i = 0; i < wDest; ++i) {
      int64_t tx = int64_t{xDest} + i;
      int64_t sx = int64_t{xSrc} + SourceIndex(i, wDest, wSrc);
      if (tx < 0 || tx >= target->Width() || sx < 0 || sx >= source->Width()) continue;
      target->Set(static_cast<LONG>(tx), static_cast<LONG>(ty), source->At(static_cast<LONG>(sx), static_cast<LONG>(sy)));
    }
  }
  return TRUE;
}
