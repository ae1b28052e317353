// DIB sections, rectangles, stretched copies, bitmap resources, and the
// contexts and objects they live in.
#include <gtest/gtest.h>

#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/sim/bitmap_resources.h"
#include "platform/win/errors.h"
#include "tests/platform/gdi/support/canvas.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A positive height asks for bottom-up rows, a negative one for top-down. The image size may stay
// 0 because the format is uncompressed.
BITMAPINFO Info(LONG width, LONG height, WORD bits = 24) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
  return info;
}

// Right and bottom are exclusive, so {x, y, x + 1, y + 1} paints a single pixel. The brush is
// passed, not selected, so it can be deleted right after the fill.
void FillWith(HDC dc, RECT rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  EXPECT_EQ(FillRect(dc, &rect, brush), 1);
  DeleteObject(brush);
}

TEST(DibSection, StoresRowsBottomUpIn4ByteAlignedBlueGreenRed) {
  Canvas canvas(5, 3);  // 15 bytes of pixels, 16 stored per row
  FillWith(canvas.Dc(), {0, 0, 1, 1}, RGB(0x11, 0x22, 0x33));  // top-left pixel
  FillWith(canvas.Dc(), {4, 2, 5, 3}, RGB(0x44, 0x55, 0x66));  // bottom-right pixel
  const BYTE* bits = canvas.Bits();
  // The bottom row is stored first: its last pixel at bytes 12..14.
  EXPECT_EQ(bits[12], 0x66);
  EXPECT_EQ(bits[13], 0x55);
  EXPECT_EQ(bits[14], 0x44);
  EXPECT_EQ(bits[15], 0x00);  // padding is left alone
  // The top row is the third stored row, at 2 × 16.
  EXPECT_EQ(bits[32], 0x33);
  EXPECT_EQ(bits[33], 0x22);
  EXPECT_EQ(bits[34], 0x11);
  // Byte 35 begins the pixel to the right, which is still the canvas's white.
  EXPECT_EQ(bits[35], 0xFF);

  BITMAP described{};
  HDC probe = CreateCompatibleDC(nullptr);
  BITMAPINFO info = Info(5, 3);
  void* bits2 = nullptr;
  HBITMAP other = CreateDIBSection(probe, &info, DIB_RGB_COLORS, &bits2, nullptr, 0);
  ASSERT_EQ(GetObjectW(other, sizeof(described), &described), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(described.bmWidth, 5);
  EXPECT_EQ(described.bmHeight, 3);
  EXPECT_EQ(described.bmWidthBytes, 16);
  EXPECT_EQ(described.bmBitsPixel, 24);
  EXPECT_EQ(described.bmBits, bits2);
  EXPECT_EQ(static_cast<const BYTE*>(bits2)[0], 0);  // a new section is black
  DeleteObject(other);
  DeleteDC(probe);
}

TEST(DibSection, RowsArePaddedToFourBytes) {
  // Width times 3, rounded up to a multiple of 4: width 5 gives 15 and then 16, width 7 gives 21
  // and then 24, and width 4 gives 12 with no padding.
  const std::pair<LONG, LONG> widths[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {7, 24}};
  for (auto [width, rowBytes] : widths) {
    BITMAPINFO info = Info(width, 2);
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    BITMAP described{};
    ASSERT_NE(GetObjectW(bitmap, sizeof(described), &described), 0);
    EXPECT_EQ(described.bmWidthBytes, rowBytes) << width;
    DeleteObject(bitmap);
  }
}

TEST(DibSection, TopDownWhenTheHeightIsNegative) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info = Info(2, -2);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  FillWith(dc, {0, 0, 2, 1}, kRed);
  EXPECT_EQ(static_cast<BYTE*>(bits)[2], 0xFF);  // top row stored first
  // Two pixels take 6 bytes, padded to 8, so this is the red byte of the second row, which the
  // fill did not touch.
  EXPECT_EQ(static_cast<BYTE*>(bits)[8 + 2], 0x00);
  // The bitmap leaves the context before it is deleted; deleting it while selected would only put
  // off its release.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(DibSection, RefusesWhatItCannotHold) {
  struct Case {
    const char* what;
    BITMAPINFO info;
    HANDLE section;
  };
  BITMAPINFO compressed = Info(4, 4);
  compressed.bmiHeader.biCompression = 3;
  BITMAPINFO twoPlanes = Info(4, 4);
  twoPlanes.bmiHeader.biPlanes = 2;
  // The "too large" case needs more bytes than 32 bits can count: one row alone is 0x7FFFFFFF × 3.
  const Case cases[] = {
      {"32 bits", Info(4, 4, 32), nullptr}, {"1 bit", Info(4, 4, 1), nullptr},
      {"no width", Info(0, 4), nullptr},    {"no height", Info(4, 0), nullptr},
      {"negative width", Info(-4, 4), nullptr},
      {"too large", Info(0x7FFFFFFF, 0x7FFFFFFF), nullptr},
      {"compressed", compressed, nullptr},  {"two planes", twoPlanes, nullptr},
      {"file mapping", Info(4, 4), reinterpret_cast<HANDLE>(0x10)},
  };
  for (const Case& c : cases) {
    // Starts as a non-null value, so the check below proves that a refusal writes null.
    void* bits = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(CreateDIBSection(nullptr, &c.info, DIB_RGB_COLORS, &bits, c.section, 0), nullptr) << c.what;
    EXPECT_EQ(bits, nullptr) << c.what;
  }
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(Rectangles, FillCoversLeftTopButNotRightBottomAndClipsToThePicture) {
  Canvas canvas(6, 6);
  FillWith(canvas.Dc(), {1, 2, 4, 5}, kRed);
  FillWith(canvas.Dc(), {-10, -10, 1, 1}, kBlue);  // clipped to the corner pixel
  FillWith(canvas.Dc(), {5, 5, 99, 99}, kBlue);
  for (LONG y = 0; y < 6; ++y) {
    for (LONG x = 0; x < 6; ++x) {
      COLORREF expected = kWhite;
      if (x >= 1 && x < 4 && y >= 2 && y < 5) expected = kRed;
      if ((x == 0 && y == 0) || (x == 5 && y == 5)) expected = kBlue;
      EXPECT_EQ(canvas.At(x, y), expected) << x << "," << y;
    }
  }
}

TEST(Rectangles, FrameDrawsOnePixelInsideAndHollowBrushPaintsNothing) {
  Canvas canvas(6, 6);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT frame{1, 1, 5, 4};
  EXPECT_EQ(FrameRect(canvas.Dc(), &frame, black), 1);
  for (LONG y = 0; y < 6; ++y) {
    for (LONG x = 0; x < 6; ++x) {
      bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
      // In the frame {1, 1, 5, 4} the last column is 4 and the last row 3, so only (2, 2) and (3,
      // 2) are inside without being edge, and they must stay white.
      bool edge = inside && (x == 1 || x == 4 || y == 1 || y == 3);
      EXPECT_EQ(canvas.At(x, y), edge ? RGB(0, 0, 0) : kWhite) << x << "," << y;
    }
  }
  RECT all{0, 0, 6, 6};
  // A fill with the hollow brush still counts as a success. (0, 0) lies outside the frame drawn
  // before, so white there means that this fill left it alone.
  EXPECT_EQ(FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
  EXPECT_EQ(canvas.At(0, 0), kWhite);
  RECT empty{3, 3, 3, 5};
  Canvas blank(6, 6);
  EXPECT_EQ(FrameRect(blank.Dc(), &empty, black), 1);
  EXPECT_EQ(InkCount(blank), 0);
}

TEST(Rectangles, InflateGrowsEverySideAndStockBrushesHaveTheirGrays) {
  RECT r{10, 20, 30, 40};
  ASSERT_TRUE(InflateRect(&r, 1, 1));
  EXPECT_EQ(r.left, 9);
  EXPECT_EQ(r.top, 19);
  EXPECT_EQ(r.right, 31);
  EXPECT_EQ(r.bottom, 41);
  // A negative amount shrinks: left 9 + 2 = 11 and right 31 - 2 = 29, while top 19 - 3 = 16 and
  // bottom 41 + 3 = 44 move apart.
  ASSERT_TRUE(InflateRect(&r, -2, 3));
  EXPECT_EQ(r.left, 11);
  EXPECT_EQ(r.top, 16);
  EXPECT_EQ(r.right, 29);
  EXPECT_EQ(r.bottom, 44);

  const std::pair<int, COLORREF> stock[] = {{WHITE_BRUSH, kWhite},
                                            {LTGRAY_BRUSH, RGB(192, 192, 192)},
                                            {GRAY_BRUSH, RGB(128, 128, 128)},
                                            {DKGRAY_BRUSH, RGB(64, 64, 64)},
                                            {BLACK_BRUSH, RGB(0, 0, 0)}};
  Canvas canvas(1, 1);
  RECT one{0, 0, 1, 1};
  for (auto [index, color] : stock) {
    ASSERT_EQ(FillRect(canvas.Dc(), &one, static_cast<HBRUSH>(GetStockObject(index))), 1);
    EXPECT_EQ(canvas.At(0, 0), color) << index;
  }
}

TEST(Stretch, EnlargesByRepeatingAndReducesBySamplingPixelCentres) {
  Canvas source(4, 4);
  // Each source pixel carries its own position, x * 10 in red and y * 10 in green, so a copied
  // colour tells where it came from.
  for (LONG y = 0; y < 4; ++y)
    for (LONG x = 0; x < 4; ++x) FillWith(source.Dc(), {x, y, x + 1, y + 1}, RGB(x * 10, y * 10, 0));
  Canvas small(2, 2);
  ASSERT_TRUE(StretchBlt(small.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 4, 4, SRCCOPY));
  // Destination pixel i shows source pixel (2i + 1) × 4 / 4 = 2i + 1.
  EXPECT_EQ(small.At(0, 0), RGB(10, 10, 0));
  EXPECT_EQ(small.At(1, 0), RGB(30, 10, 0));
  EXPECT_EQ(small.At(0, 1), RGB(10, 30, 0));
  EXPECT_EQ(small.At(1, 1), RGB(30, 30, 0));

  Canvas large(6, 6);
  ASSERT_TRUE(StretchBlt(large.Dc(), 1, 1, 4, 4, source.Dc(), 2, 2, 2, 2, SRCCOPY));
  for (LONG y = 0; y < 6; ++y) {
    for (LONG x = 0; x < 6; ++x) {
      COLORREF expected = kWhite;
      // The 2 × 2 source corner at (2, 2) is doubled: columns 1 and 2 show source column 2,
      // columns 3 and 4 show column 3. At x = 4, 2 + (4 - 1) / 2 = 3.
      if (x >= 1 && x < 5 && y >= 1 && y < 5) expected = RGB((2 + (x - 1) / 2) * 10, (2 + (y - 1) / 2) * 10, 0);
      EXPECT_EQ(large.At(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_FALSE(StretchBlt(large.Dc(), 0, 0, 6, 6, source.Dc(), 0, 0, 4, 4, 0x00EE0086));
  EXPECT_FALSE(StretchBlt(large.Dc(), 0, 0, 0, 6, source.Dc(), 0, 0, 4, 4, SRCCOPY));
  // Rectangles reaching past either picture copy only what lies on both.
  ASSERT_TRUE(StretchBlt(large.Dc(), 4, 4, 4, 4, source.Dc(), 3, 3, 2, 2, SRCCOPY));
  // At a scale of 2, (5, 5) shows source pixel (3, 3). Destination columns 6 and 7 are off the 6 ×
  // 6 picture, and source column 4 is off the 4 × 4 one.
  EXPECT_EQ(large.At(5, 5), RGB(30, 30, 0));
}

TEST(BitmapResource, LoadsTheRegisteredPictureAndAnswersNullForOthers) {
  // No module is loaded at this value; it only serves as the key the picture is registered and
  // looked up under.
  HINSTANCE module = reinterpret_cast<HINSTANCE>(0x7A000);
  constexpr COLORREF kGreen = RGB(0, 255, 0);
  RegisterBitmapResource(module, 328, 2, 2, {kRed, kBlue, kGreen, kWhite});
  HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(328));
  ASSERT_NE(bitmap, nullptr);
  BITMAP described{};
  ASSERT_NE(GetObjectW(bitmap, sizeof(described), &described), 0);
  EXPECT_EQ(described.bmWidth, 2);
  EXPECT_EQ(described.bmHeight, 2);
  EXPECT_EQ(described.bmBits, nullptr);

  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  Canvas canvas(4, 4);
  // Each of the four pixels becomes a 2 × 2 block, so (0, 0) and (1, 1) are both red.
  ASSERT_TRUE(StretchBlt(canvas.Dc(), 0, 0, 4, 4, memory, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(canvas.At(0, 0), kRed);
  EXPECT_EQ(canvas.At(1, 1), kRed);
  EXPECT_EQ(canvas.At(3, 1), kBlue);
  EXPECT_EQ(canvas.At(0, 3), kGreen);
  EXPECT_EQ(canvas.At(3, 3), kWhite);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);

  // A missing bitmap has no width to draw with.
  SetLastError(0);
  EXPECT_EQ(LoadBitmapW(module, MAKEINTRESOURCEW(329)), nullptr);
  // The last error was cleared before the load, so this code must come from the failed call.
  EXPECT_EQ(GetLastError(), 1814u);
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(328)), nullptr);
  BITMAP none{};
  EXPECT_EQ(GetObjectW(nullptr, sizeof(none), &none), 0);
  EXPECT_EQ(none.bmWidth, 0);
}

TEST(Contexts, DisplayInformationContextAnswersNinetySixDotsAndDrawsNothing) {
  HDC ic = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(ic, nullptr);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 0);
  RECT r{0, 0, 1, 1};
  // An information context answers questions about the device but cannot be drawn on, so the fill
  // reports failure.
  EXPECT_EQ(FillRect(ic, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  HDC memory = CreateCompatibleDC(ic);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 96);
  BITMAPINFO info = Info(1, 1);
  HBITMAP bitmap = CreateDIBSection(ic, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  EXPECT_EQ(SelectObject(ic, bitmap), nullptr);  // only memory contexts hold bitmaps
  // Not null, because a new memory context already holds a default bitmap, which is handed back
  // here.
  EXPECT_NE(SelectObject(memory, bitmap), nullptr);
  // Deleting the context first lets go of the bitmap, so the bitmap's own deletion then takes full
  // effect.
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(ic));
  EXPECT_FALSE(DeleteDC(ic));

  HDC display = CreateDCW(u"display", nullptr, nullptr, nullptr);
  EXPECT_NE(display, nullptr);
  DeleteDC(display);
  EXPECT_EQ(CreateDCW(u"WINSPOOL", u"Printer", nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateICW(nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST(Contexts, SettersAnswerThePreviousValue) {
  Canvas canvas(1, 1);
  HDC dc = canvas.Dc();
  // The first answers are a new context's defaults: white background, black text, opaque mode, and
  // text aligned left and top.
  EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), kWhite);
  EXPECT_EQ(SetBkColor(dc, kRed), RGB(1, 2, 3));
  EXPECT_EQ(SetTextColor(dc, kBlue), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(dc, kRed), kBlue);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
  EXPECT_EQ(SetBkMode(dc, 7), 0);
  EXPECT_EQ(SetTextAlign(dc, TA_CENTER | TA_TOP), TA_LEFT | TA_TOP);
  // TA_CENTER is 6 and TA_TOP is 0, so 6 is the value set just before.
  EXPECT_EQ(SetTextAlign(dc, TA_BASELINE), 6u);
  HDC gone = reinterpret_cast<HDC>(0x12345);
  // An unknown context cannot be answered with 0, since 0 is also the colour black and also
  // left-top alignment; each of these setters has its own failure value.
  EXPECT_EQ(SetBkColor(gone, 0), CLR_INVALID);
  EXPECT_EQ(SetTextAlign(gone, 0), GDI_ERROR);
}

TEST(Objects, DeletedWhileSelectedStaysUsableUntilReleasedAndStockObjectsStay) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info = Info(3, 3);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Deletion succeeds at once and ends the handle, but the section's memory lives on while the
  // context holds it. Once the old bitmap is selected back, bits must not be read any more.
  ASSERT_TRUE(DeleteObject(bitmap));
  FillWith(dc, {0, 0, 3, 3}, kRed);  // still draws into the section
  EXPECT_EQ(static_cast<BYTE*>(bits)[2], 0xFF);
  EXPECT_EQ(GetObjectW(bitmap, sizeof(BITMAP), nullptr), 0);  // the handle is gone
  EXPECT_NE(SelectObject(dc, old), nullptr);
  DeleteDC(dc);

  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  // Deleting a stock object reports success and changes nothing: the same handle comes back and
  // still paints.
  EXPECT_TRUE(DeleteObject(white));
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
  Canvas canvas(1, 1);
  RECT one{0, 0, 1, 1};
  // Black goes first because the canvas starts white, where a white fill would prove nothing.
  FillRect(canvas.Dc(), &one, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(FillRect(canvas.Dc(), &one, static_cast<HBRUSH>(white)), 1);
  EXPECT_EQ(canvas.At(0, 0), kWhite);
  EXPECT_EQ(GetStockObject(99), nullptr);
}

}  // namespace
