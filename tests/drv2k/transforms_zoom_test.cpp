// Zooming a one-bit page: which source pixels make up each output pixel,
// where the zoomed picture lands for each page path, and that neither the
// source's row padding nor any size makes the zoom leave its buffers.
#include "drv2k/page/transforms_zoom.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/drv2k/support/transforms_pictures.h"

namespace {

using Sources = std::vector<std::set<int>>;

struct StepCase {
  int ratio;
  int sourceCount;
  int outputCount;
  Sources expected;  // the source indices merged into each output index
};

// For each source index c, zooms a line of set bits with only c clear: the
// output indices that come out clear are those into which c is merged.
Sources MergedSources(const StepCase& step, bool alongRows) {
  Sources merged(step.outputCount);
  for (int c = 0; c < step.sourceCount; ++c) {
    const int sw = alongRows ? 1 : step.sourceCount, sh = alongRows ? step.sourceCount : 1;
    const int pw = alongRows ? 1 : step.outputCount, ph = alongRows ? step.outputCount : 1;
    Picture source = Picture::Uniform(sw, sh, true);
    PutPixel(source.Row(alongRows ? c : 0), alongRows ? 0 : c, false);
    Picture page = Picture::Scribbled(pw, ph);
    ZoomOntoPage(source.bits.data(), sw, sh, source.rowLength, page.bits.data(), pw, ph, page.rowLength,
                 {pw, ph, step.ratio, step.ratio, 0, 0}, PixelConvention::Unbanded);
    for (int l = 0; l < step.outputCount; ++l)
      if (!GetPixel(page.Row(alongRows ? l : 0), alongRows ? 0 : l)) merged[l].insert(c);
  }
  return merged;
}

TEST(ZoomStepping, EachOutputTakesItsSourcePixelsAndRows) {
  const std::vector<StepCase> cases = {
      {100, 5, 5, {{0}, {1}, {2}, {3}, {4}}},
      {50, 8, 4, {{0, 1}, {2, 3}, {4, 5}, {6, 7}}},
      {50, 7, 4, {{0, 1}, {2, 3}, {4, 5}, {6}}},
      {70, 10, 7, {{0}, {1}, {2, 3}, {4}, {5, 6}, {7}, {8, 9}}},
      {150, 6, 9, {{0}, {0}, {1}, {1}, {2}, {3}, {3}, {4}, {5}}},
      {200, 3, 8, {{0}, {0}, {0}, {1}, {1}, {2}, {2}, {}}},
  };
  for (const StepCase& step : cases) {
    SCOPED_TRACE("ratio " + std::to_string(step.ratio) + ", " + std::to_string(step.sourceCount) + " pixels");
    EXPECT_EQ(MergedSources(step, false), step.expected) << "columns";
    EXPECT_EQ(MergedSources(step, true), step.expected) << "rows";
  }
}

// A reduced pixel keeps the bit value 1 only where its whole block has it.
TEST(ZoomStepping, HalfSizeMergesEachTwoByTwoBlock) {
  const Picture source = Picture::FromRows({"##.##.", "##.###", "#.####", "######"}, true);
  Picture page = Picture::Scribbled(3, 2);
  Zooming_Page_Unbanded(source.bits.data(), 6, 4, source.rowLength, page.bits.data(), 3, 2, page.rowLength, 3, 2,
                        50, 50, FALSE);
  EXPECT_EQ(page.Rows(), (std::vector<std::string>{"#..", ".##"}));
}

struct PlacementCase {
  const char* name;
  bool banded;
  int sourceWidth, sourceHeight, ratio;
  int zoomedWidth, zoomedHeight, pageWidth, pageHeight;
  BOOL centre;
  int firstX, endX, firstRow, endRow;  // where the zoomed picture must land
};

// The source is all black; the picture must cover exactly its area and leave
// the rest of the page, padding included, white.
TEST(ZoomPlacement, PictureLandsWhereItsPagePathPutsIt) {
  const std::vector<PlacementCase> cases = {
      {"banded reduced: against the right edge of a width that is not whole bytes", true, 16, 4, 50, 8, 2, 20, 6,
       FALSE, 12, 20, 0, 2},
      {"banded reduced, wide page", true, 4960, 1, 70, 3472, 1, 4960, 2, FALSE, 1488, 4960, 0, 1},
      {"banded centred", true, 4960, 1, 70, 3472, 1, 4960, 3, TRUE, 744, 744 + 3472, 1, 2},
      {"banded centred, byte offset", true, 16, 4, 50, 8, 2, 40, 6, TRUE, 16, 24, 2, 4},
      // (48 - 8) / 2 = 20 pixels, two and a half bytes: moved by two.
      {"banded centred, half-byte offset", true, 16, 4, 50, 8, 2, 48, 6, TRUE, 16, 24, 2, 4},
      {"banded enlarged: top left, zoomed width cut to whole bytes", true, 8, 2, 150, 12, 3, 20, 5, FALSE, 0, 8, 0,
       3},
      {"unbanded: at the top of the page, the end of the buffer", false, 16, 4, 50, 8, 2, 20, 6, FALSE, 0, 8, 4, 6},
      {"unbanded centred", false, 16, 4, 50, 8, 2, 40, 6, TRUE, 16, 24, 2, 4},
      {"unbanded centred, half-byte offset", false, 16, 4, 50, 8, 2, 48, 6, TRUE, 16, 24, 2, 4},
      {"unbanded enlarged to the full page", false, 10, 2, 150, 15, 3, 15, 3, FALSE, 0, 15, 0, 3},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool white = !c.banded;
    const Picture source = Picture::Uniform(c.sourceWidth, c.sourceHeight, !white);
    Picture page = Picture::Scribbled(c.pageWidth, c.pageHeight);
    const auto zoom = c.banded ? Zooming_Page_Banded : Zooming_Page_Unbanded;
    zoom(source.bits.data(), c.sourceWidth, c.sourceHeight, source.rowLength, page.bits.data(), c.zoomedWidth,
         c.zoomedHeight, page.rowLength, c.pageWidth, c.pageHeight, c.ratio, c.ratio, c.centre);
    int wrong = 0;
    for (int y = 0; y < c.pageHeight; ++y)
      for (int x = 0; x < c.pageWidth; ++x) {
        const bool inside = x >= c.firstX && x < c.endX && y >= c.firstRow && y < c.endRow;
        wrong += GetPixel(page.Row(y), x) != (inside ? !white : white);
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(page.PaddingIs(white));
  }
}

// The source's row padding holds the non-white bit; the zoom reads only the
// source's pixels, so a picture narrower than its zoomed width ends in white.
TEST(ZoomPlacement, SourceRowPaddingNeverShows) {
  for (const bool banded : {true, false}) {
    for (const int ratio : {50, 100, 150}) {
      SCOPED_TRACE((banded ? "banded, ratio " : "unbanded, ratio ") + std::to_string(ratio));
      const bool white = !banded;
      const Picture source = Picture::FromRows({white ? "#####" : "....."}, !white);
      Picture page = Picture::Scribbled(40, 1);
      const auto zoom = banded ? Zooming_Page_Banded : Zooming_Page_Unbanded;
      zoom(source.bits.data(), 5, 1, source.rowLength, page.bits.data(), 40, 1, page.rowLength, 40, 1, ratio, 100,
           FALSE);
      EXPECT_TRUE(page.AllPixelsAre(white));
      EXPECT_TRUE(page.PaddingIs(white));
    }
  }
}

// Empty, odd and mismatched sizes, ratios at both ends and zoomed sizes
// larger than the page: every call stays inside its two buffers (the
// sanitizer build checks) and leaves the destination's padding white.
TEST(ZoomPlacement, AnySizeStaysInsideItsBuffers) {
  const std::vector<std::pair<int, int>> sizes = {{0, 0}, {1, 1}, {7, 3}, {33, 5}, {64, 2}};
  for (const auto& [sw, sh] : sizes) {
    Picture source = Picture::Scribbled(sw, sh);
    for (const auto& [pw, ph] : sizes) {
      for (const int ratio : {1, 50, 100, 150, 1000}) {
        for (const int grow : {0, 1}) {
          for (const BOOL centre : {FALSE, TRUE}) {
            for (const bool banded : {true, false}) {
              Picture page = Picture::Scribbled(pw, ph);
              const auto zoom = banded ? Zooming_Page_Banded : Zooming_Page_Unbanded;
              zoom(source.bits.data(), sw, sh, source.rowLength, page.bits.data(), pw * (1 + grow) + 9 * grow,
                   ph * (1 + grow) + 3 * grow, page.rowLength, pw, ph, ratio, ratio, centre);
              EXPECT_TRUE(page.PaddingIs(!banded))
                  << sw << "x" << sh << " on " << pw << "x" << ph << " at " << ratio << ", grow " << grow;
            }
          }
        }
      }
    }
  }
}

}  // namespace
