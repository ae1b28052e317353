/*
 * Gives the drawing tests a white picture in memory and ways to measure what was drawn on it. The
 * constructor ties a 24-bit bottom-up DIB section to a memory context; drawing goes through that
 * context, while At reads colours straight from the section's bytes. The ink functions and
 * Snapshot read pixels only through At, and ink is any pixel that differs from the background
 * colour.
 */
#include "tests/platform/gdi/support/canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/draw.h"
#include "platform/win/strings.h"

Canvas::Canvas(LONG width, LONG height) : width_(width), height_(height) {
  dc_ = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
  oldBitmap_ = SelectObject(dc_, bitmap_);
  Fill(RGB(255, 255, 255));
}

// Font and bitmap must leave the context before they are deleted, so the originals are selected
// back first and the context goes last.
Canvas::~Canvas() {
  if (oldFont_) SelectObject(dc_, oldFont_);
  if (font_) DeleteObject(font_);
  SelectObject(dc_, oldBitmap_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

// Rows are stored bottom-up: on a 5 × 3 canvas the stride is 16 and (0, 0) starts at (3 - 1 - 0) *
// 16 = 32. The point must lie on the canvas.
COLORREF Canvas::At(LONG x, LONG y) const {
  LONG stride = ((width_ * 3) + 3) & ~3;
  const BYTE* p = Bits() + static_cast<size_t>(height_ - 1 - y) * stride + x * 3;
  return RGB(p[2], p[1], p[0]);
}

void Canvas::Fill(COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  RECT all{0, 0, width_, height_};
  FillRect(dc_, &all, brush);
  DeleteObject(brush);
}

void Canvas::UseFont(const LOGFONTW& font) {
  HFONT next = CreateFontIndirectW(&font);
  HGDIOBJ previous = SelectObject(dc_, next);
  // Only the font the context started with is kept for the destructor; later ones belong to the
  // canvas. Selecting the new font first means the old one is no longer in use when it is deleted.
  if (!oldFont_) oldFont_ = previous;
  if (font_) DeleteObject(font_);
  font_ = next;
}

RECT InkBox(const Canvas& canvas, COLORREF background) {
  // Starts inside out, so the first ink pixel sets all four sides. Any ink makes right at least 1,
  // so 0 at the end means there was none.
  RECT box{canvas.Width(), canvas.Height(), 0, 0};
  for (LONG y = 0; y < canvas.Height(); ++y) {
    for (LONG x = 0; x < canvas.Width(); ++x) {
      if (canvas.At(x, y) == background) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  }
  return box.right == 0 ? RECT{0, 0, 0, 0} : box;
}

int InkCount(const Canvas& canvas, COLORREF background) {
  int count = 0;
  for (LONG y = 0; y < canvas.Height(); ++y)
    for (LONG x = 0; x < canvas.Width(); ++x) count += canvas.At(x, y) != background;
  return count;
}

int InkComponents(const Canvas& canvas, COLORREF background) {
  LONG w = canvas.Width(), h = canvas.Height();
  std::vector<char> seen(static_cast<size_t>(w * h), 0);
  int components = 0;
  std::vector<std::pair<LONG, LONG>> stack;
  for (LONG y = 0; y < h; ++y) {
    for (LONG x = 0; x < w; ++x) {
      if (seen[y * w + x] || canvas.At(x, y) == background) continue;
      ++components;
      stack.push_back({x, y});
      seen[y * w + x] = 1;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        const LONG steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
          LONG nx = cx + s[0], ny = cy + s[1];
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx] || canvas.At(nx, ny) == background) continue;
          // Marked when pushed, not when popped, so no pixel goes on the stack twice.
          seen[ny * w + nx] = 1;
          stack.push_back({nx, ny});
        }
      }
    }
  }
  return components;
}

std::vector<COLORREF> Snapshot(const Canvas& canvas) {
  std::vector<COLORREF> pixels;
  for (LONG y = 0; y < canvas.Height(); ++y)
    for (LONG x = 0; x < canvas.Width(); ++x) pixels.push_back(canvas.At(x, y));
  return pixels;
}

LOGFONTW MakeFont(const char16_t* face, LONG height, LONG width, LONG escapement, LONG weight) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfWeight = weight;
  font.lfCharSet = DEFAULT_CHARSET;
  CopyTerminated(std::u16string_view(face), font.lfFaceName, LF_FACESIZE);
  return font;
}
