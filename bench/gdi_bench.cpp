// Drawing a watermark surface as the UI plug-in does for each bitmap file: a
// page-sized 24-bit DIB section filled white and one turned text line on it,
// at 600 dpi (A4) and 1200 dpi (A4), with a short and a long text; and the
// small preview.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/win/strings.h"

namespace {

// Each iteration creates and destroys the contexts, bitmap, brush and font, so the time covers a
// whole surface; only the font description is prepared once, outside the loop.
void DrawSurface(benchmark::State& state, LONG width, LONG height, LONG fontHeight, std::u16string_view text) {
  LOGFONTW font{};
  // A positive lfHeight asks for a cell height, and half of it becomes the character width: 390
  // gives 195, the preview's 15 gives 7 by integer division.
  font.lfHeight = fontHeight;
  font.lfWidth = fontHeight / 2;
  // Tenths of a degree, counterclockwise from the x axis: 550 is 55 degrees.
  font.lfEscapement = 550;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  CopyTerminated(std::u16string_view(u"Arial"), font.lfFaceName, LF_FACESIZE);
  for (auto _ : state) {
    HDC ic = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(ic);
    BITMAPINFO info{};
    // A positive height makes the DIB bottom-up; at 24 bits a 4960-pixel row takes 14880 bytes,
    // already a multiple of four.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP surface = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, surface);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT all{0, 0, width, height};
    FillRect(dc, &all, white);
    HFONT handle = CreateFontIndirectW(&font);
    HGDIOBJ oldFont = SelectObject(dc, handle);
    SetTextColor(dc, RGB(0xD6, 0xD6, 0xD6));
    // With this alignment the point given to TextOutW is the middle of the text's top edge, not
    // its left corner.
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextOutW(dc, width / 2, height / 2, text.data(), static_cast<int>(text.size()));
    benchmark::DoNotOptimize(bits);
    // The old objects go back first because a bitmap or font must not be deleted while a context
    // has it selected.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(handle);
    DeleteObject(white);
    DeleteObject(surface);
    DeleteDC(dc);
    DeleteDC(ic);
  }
}

constexpr std::u16string_view kShort = u"Confidential";
constexpr std::u16string_view kLong = u"Internal draft - do not copy";

void BM_WatermarkA4Short(benchmark::State& state) { DrawSurface(state, 4960, 7008, 390, kShort); }
void BM_WatermarkA4Long(benchmark::State& state) { DrawSurface(state, 4960, 7008, 585, kLong); }
void BM_WatermarkA4At1200Short(benchmark::State& state) { DrawSurface(state, 9920, 14144, 390, kShort); }
void BM_WatermarkPreview(benchmark::State& state) { DrawSurface(state, 220, 290, 15, kShort); }

}  // namespace

BENCHMARK(BM_WatermarkA4Short)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatermarkA4Long)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatermarkA4At1200Short)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatermarkPreview)->Unit(benchmark::kMicrosecond);
