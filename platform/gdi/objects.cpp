/*
 * Implements the handle calls for brushes, fonts and bitmaps on top of the object table. The kind
 * held in an object's variant decides both which slot of a context it is selected into and which
 * record GetObjectW writes.
 */
#include "platform/gdi/objects.h"

#include <cstdlib>
#include <cstring>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/object_table.h"
#include "platform/win/errors.h"

namespace {

Selection* SlotFor(DcState& dc, const GdiObject& object) {
  if (std::holds_alternative<BrushObject>(object.value)) return &dc.brush;
  if (std::holds_alternative<FontObject>(object.value)) return &dc.font;
  // What remains is a bitmap, and only memory contexts have a slot for one.
  return dc.memory ? &dc.bitmap : nullptr;
}

BITMAP DescribeBitmap(const BitmapObject& bitmap) {
  const Pixels& pixels = bitmap.pixels;
  // The pixel address is given only for DIB sections; other bitmaps report null.
  return BITMAP{0, pixels.Width(), pixels.Height(), pixels.Stride(), 1, 24,
                bitmap.dibSection ? pixels.Memory() : nullptr};
}

template <class Record>
int CopyRecord(const Record& record, int size, LPVOID buffer) {
  // A null buffer is answered before size is looked at, so callers can ask for the length with any
  // size.
  if (!buffer) return sizeof(Record);
  if (size < static_cast<int>(sizeof(Record))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, &record, sizeof(Record));
  return sizeof(Record);
}

}  // namespace

HGDIOBJ GetStockObject(int i) { return StockObject(i).handle; }

HBRUSH CreateSolidBrush(COLORREF color) {
  // Only the three colour bytes are kept: 0xFF123456 becomes 0x123456.
  return static_cast<HBRUSH>(AddObject(GdiObject{BrushObject{color & 0xFFFFFF}}));
}

BOOL DeleteObject(HGDIOBJ object) {
  return RemoveObject(object) ? TRUE : FailWith(ERROR_INVALID_HANDLE);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DcPtr state = FindDc(dc);
  GdiObjectPtr found = FindObject(object);
  if (!state || !found) return nullptr;
  Selection* slot = SlotFor(*state, *found);
  if (!slot) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Read before the slot is overwritten, so that the caller can select the old object back. The
  // slot then shares ownership of the new one, which lets it outlast DeleteObject.
  HGDIOBJ previous = slot->handle;
  *slot = Selection{object, found};
  return previous;
}

int GetObjectW(HANDLE object, int size, LPVOID buffer) {
  GdiObjectPtr found = FindObject(object);
  if (auto* bitmap = ObjectAs<BitmapObject>(found)) return CopyRecord(DescribeBitmap(*bitmap), size, buffer);
  if (auto* font = ObjectAs<FontObject>(found)) return CopyRecord(font->logFont, size, buffer);
  if (auto* brush = ObjectAs<BrushObject>(found)) {
    return CopyRecord(LOGBRUSH{brush->hollow ? BS_NULL : BS_SOLID, brush->color, 0}, size, buffer);
  }
  if (found) SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}
