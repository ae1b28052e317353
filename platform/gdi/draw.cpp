/*
 * Paints rectangles into the pixels of a context. Both paint calls first go through BrushTarget,
 * which resolves the handles, and then leave the writing to Pixels::Fill; they answer 1 even when
 * a hollow brush leaves nothing to paint.
 */
#include "platform/gdi/draw.h"

#include "platform/gdi/object_table.h"
#include "platform/win/errors.h"

namespace {

// The pixels and colour a brush paints with; false when the context, rect or
// brush is not usable. A hollow brush paints nothing.
bool BrushTarget(HDC dc, const RECT* rect, HBRUSH brush, Pixels*& pixels, const BrushObject*& paint) {
  DcPtr state = FindDc(dc);
  paint = ObjectAs<BrushObject>(FindObject(brush));
  if (!state || !rect || !paint) return FailWith(ERROR_INVALID_PARAMETER);
  pixels = DrawingPixels(*state);
  if (!pixels) return FailWith(ERROR_INVALID_HANDLE);
  return true;
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Pixels* pixels;
  const BrushObject* paint;
  if (!BrushTarget(dc, rect, brush, pixels, paint)) return 0;
  if (!paint->hollow) pixels->Fill(*rect, paint->color);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Pixels* pixels;
  const BrushObject* paint;
  if (!BrushTarget(dc, rect, brush, pixels, paint)) return 0;
  const RECT& r = *rect;
  if (paint->hollow || r.left >= r.right || r.top >= r.bottom) return 1;
  // Fill excludes right and bottom, so for 0, 0, 10, 5 the last row is 4 to 5 and the last column
  // 9 to 10. Corners are painted twice in the same colour.
  pixels->Fill({r.left, r.top, r.right, r.top + 1}, paint->color);
  pixels->Fill({r.left, r.bottom - 1, r.right, r.bottom}, paint->color);
  pixels->Fill({r.left, r.top, r.left + 1, r.bottom}, paint->color);
  pixels->Fill({r.right - 1, r.top, r.right, r.bottom}, paint->color);
  return 1;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (!rect) return FailWith(ERROR_INVALID_PARAMETER);
  // Negative amounts shrink: 10 to 20 with dx -3 becomes 13 to 17.
  rect->left -= dx;
  rect->top -= dy;
  rect->right += dx;
  rect->bottom += dy;
  return TRUE;
}
