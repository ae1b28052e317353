// Text output: where TA_CENTER | TA_TOP puts the text at every right angle,
// what the font record's height, width, weight and lines do, the background
// mode, and scripts drawn from fallback faces and shaped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "tests/platform/gdi/support/canvas.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr LONG kSize = 400;
constexpr LONG kCell = 60;

// Draws `text` with `font` at (x, y) on a fresh white canvas.
struct Drawing {
  Canvas canvas{kSize, kSize};
  Drawing(const LOGFONTW& font, std::u16string_view text, UINT align = TA_CENTER | TA_TOP, int x = kSize / 2,
          int y = kSize / 2, int bkMode = TRANSPARENT) {
    canvas.UseFont(font);
    SetTextAlign(canvas.Dc(), align);
    SetBkMode(canvas.Dc(), bkMode);
    EXPECT_TRUE(TextOutW(canvas.Dc(), x, y, text.data(), static_cast<int>(text.size())));
  }
};

TEXTMETRICW MetricsOf(const LOGFONTW& font) {
  Canvas canvas(1, 1);
  canvas.UseFont(font);
  TEXTMETRICW metrics{};
  EXPECT_TRUE(GetTextMetricsW(canvas.Dc(), &metrics));
  return metrics;
}

LONG Middle(LONG low, LONG highExclusive) { return (low + highExclusive) / 2; }

TEST(TextPlacement, TopCentreSitsOnThePointAtEveryRightAngle) {
  // The point is the middle of the box's top edge; the box's top edge turns
  // with the base line, and the text hangs below it on the box's own "down"
  // side: down at 0°, right at 90°, up at 180°, left at 270°.
  const LONG p = kSize / 2;
  struct Case {
    LONG escapement;
    LONG nearLow, nearHigh;  // where the box lies across the base line
    bool horizontal;         // base line along x
  };
  const Case cases[] = {
      {0, p, p + kCell, true},
      {900, p, p + kCell, false},
      {1800, p - kCell, p, true},
      {2700, p - kCell, p, false},
  };
  for (const Case& c : cases) {
    Drawing drawing(MakeFont(u"Arial", kCell, 0, c.escapement), u"HIH");
    RECT ink = InkBox(drawing.canvas);
    ASSERT_LT(ink.left, ink.right) << c.escapement;
    LONG acrossLow = c.horizontal ? ink.top : ink.left;
    LONG acrossHigh = c.horizontal ? ink.bottom : ink.right;
    LONG alongMiddle = c.horizontal ? Middle(ink.left, ink.right) : Middle(ink.top, ink.bottom);
    EXPECT_GE(acrossLow, c.nearLow) << c.escapement;
    EXPECT_LE(acrossHigh, c.nearHigh) << c.escapement;
    // Capital letters fill the upper part of the cell, near its top edge.
    LONG capitalsStart = c.nearLow == p ? acrossLow - p : p - acrossHigh;
    EXPECT_LT(capitalsStart, kCell / 3) << c.escapement;
    EXPECT_NEAR(alongMiddle, p, 2) << c.escapement;
  }
}

TEST(TextPlacement, OtherAlignmentsMoveTheBoxAroundThePoint) {
  const LONG p = kSize / 2;
  TEXTMETRICW metrics = MetricsOf(MakeFont(u"Arial", kCell));
  Drawing left(MakeFont(u"Arial", kCell), u"HIH", TA_LEFT | TA_BASELINE);
  RECT ink = InkBox(left.canvas);
  EXPECT_GE(ink.left, p);
  EXPECT_LT(ink.left, p + 8);
  EXPECT_EQ(ink.bottom, p);  // capitals stand on the base line
  EXPECT_GE(ink.top, p - metrics.tmAscent);
  Drawing right(MakeFont(u"Arial", kCell), u"HIH", TA_RIGHT | TA_BOTTOM);
  RECT inkRight = InkBox(right.canvas);
  EXPECT_LE(inkRight.right, p);
  EXPECT_GT(inkRight.right, p - 8);
  EXPECT_EQ(inkRight.bottom, p - metrics.tmDescent);
}

TEST(FontMetrics, PositiveHeightIsTheCellNegativeTheCharacterAndWidthTheAverage) {
  // Liberation Sans, which draws "Arial": 2048 units per em, a cell of
  // 1854 units above the base line and 434 below.
  const LONG heights[] = {9, 15, 60, 222, 390, 585};
  for (LONG height : heights) {
    TEXTMETRICW m = MetricsOf(MakeFont(u"Arial", height));
    EXPECT_EQ(m.tmHeight, height);
    EXPECT_EQ(m.tmAscent, std::lround(height * 1854.0 / 2288.0)) << height;
    EXPECT_EQ(m.tmDescent, height - m.tmAscent);
    EXPECT_EQ(m.tmInternalLeading, height - std::lround(height * 2048.0 / 2288.0)) << height;
    TEXTMETRICW em = MetricsOf(MakeFont(u"Arial", -height));
    EXPECT_NEAR(em.tmHeight - em.tmInternalLeading, height, 1) << height;
  }
  const LONG widths[] = {5, 7, 195, 292};
  for (LONG width : widths) {
    EXPECT_NEAR(MetricsOf(MakeFont(u"Arial", 390, width)).tmAveCharWidth, width, 1) << width;
  }
  TEXTMETRICW regular = MetricsOf(MakeFont(u"Arial", 60));
  TEXTMETRICW bold = MetricsOf(MakeFont(u"Arial", 60, 0, 0, FW_BOLD));
  EXPECT_EQ(regular.tmWeight, FW_NORMAL);
  EXPECT_EQ(bold.tmWeight, FW_BOLD);
  EXPECT_EQ(regular.tmCharSet, ANSI_CHARSET);
  EXPECT_EQ(regular.tmPitchAndFamily & 0xF0, FF_SWISS);
  EXPECT_TRUE(regular.tmPitchAndFamily & TMPF_TRUETYPE);
  // The dialog face and the stock system font a new context starts with.
  EXPECT_EQ(MetricsOf(MakeFont(u"MS Shell Dlg", 13)).tmHeight, 13);
  Canvas fresh(1, 1);
  TEXTMETRICW system{};
  ASSERT_TRUE(GetTextMetricsW(fresh.Dc(), &system));
  EXPECT_EQ(system.tmHeight, 16);
  EXPECT_EQ(system.tmWeight, FW_BOLD);
}

TEST(FontStyle, BoldWidthUnderlineAndStrikeOutChangeTheInk) {
  const LONG p = kSize / 2;
  LOGFONTW regularFont = MakeFont(u"Arial", kCell);
  Drawing regular(regularFont, u"HIH", TA_CENTER | TA_BASELINE);
  RECT plain = InkBox(regular.canvas);
  int plainInk = InkCount(regular.canvas);

  Drawing bold(MakeFont(u"Arial", kCell, 0, 0, FW_BOLD), u"HIH", TA_CENTER | TA_BASELINE);
  EXPECT_GT(InkCount(bold.canvas), plainInk * 5 / 4);

  // Twice the average width makes the text twice as wide and no taller.
  LONG average = MetricsOf(regularFont).tmAveCharWidth;
  Drawing wide(MakeFont(u"Arial", kCell, 2 * average), u"HIH", TA_CENTER | TA_BASELINE);
  RECT wideInk = InkBox(wide.canvas);
  double ratio = double(wideInk.right - wideInk.left) / double(plain.right - plain.left);
  EXPECT_NEAR(ratio, 2.0, 0.1);
  EXPECT_EQ(wideInk.bottom - wideInk.top, plain.bottom - plain.top);

  // The underline runs below the base line across the whole text.
  LOGFONTW underlined = regularFont;
  underlined.lfUnderline = 1;
  Drawing under(underlined, u"HIH", TA_CENTER | TA_BASELINE);
  RECT underInk = InkBox(under.canvas);
  EXPECT_EQ(plain.bottom, p);
  EXPECT_GT(underInk.bottom, p);
  LONG lineRow = underInk.bottom - 1;
  for (LONG x = plain.left; x < plain.right; ++x) EXPECT_NE(under.canvas.At(x, lineRow), kWhite) << x;

  // The strike-out crosses the letters above the base line, inside them.
  LOGFONTW struck = regularFont;
  struck.lfStrikeOut = 1;
  Drawing strike(struck, u"HIH", TA_CENTER | TA_BASELINE);
  RECT strikeInk = InkBox(strike.canvas);
  EXPECT_EQ(strikeInk.bottom, p);
  EXPECT_GT(InkCount(strike.canvas), plainInk);
  bool crossesTheGap = false;  // the space between H's stems gets ink
  for (LONG y = plain.top; y < p; ++y) {
    LONG gap = plain.left + (plain.right - plain.left) / 6;
    crossesTheGap |= strike.canvas.At(gap, y) != kWhite && regular.canvas.At(gap, y) == kWhite;
  }
  EXPECT_TRUE(crossesTheGap);

  // Italic leans the capitals: the top row's ink moves right of the bottom
  // row's, with the face's italic file or, where it has none, slanted.
  const std::pair<const char16_t*, const char*> faces[] = {{u"Arial", "Arial"}, {u"MS Shell Dlg", "MS Shell Dlg"}};
  for (auto [face, name] : faces) {
    LOGFONTW italic = MakeFont(face, kCell);
    italic.lfItalic = 1;
    Drawing slanted(italic, u"I", TA_CENTER | TA_BASELINE);
    RECT slant = InkBox(slanted.canvas);
    auto firstInk = [&](LONG y) {
      for (LONG x = 0; x < kSize; ++x)
        if (slanted.canvas.At(x, y) != kWhite) return x;
      return kSize;
    };
    EXPECT_GT(firstInk(slant.top + 1), firstInk(slant.bottom - 2) + 4) << name;
  }
}

TEST(TextBackground, OpaqueFillsTheTextBoxWithTheBackgroundColour) {
  const LONG p = kSize / 2;
  LOGFONTW font = MakeFont(u"Arial", kCell);
  Canvas canvas(kSize, kSize);
  canvas.UseFont(font);
  SetBkColor(canvas.Dc(), RGB(0, 255, 0));
  SetTextAlign(canvas.Dc(), TA_LEFT | TA_TOP);
  ASSERT_TRUE(TextOutW(canvas.Dc(), p, p, u"..", 2));  // opaque by default
  RECT box = InkBox(canvas);
  EXPECT_EQ(box.left, p);
  EXPECT_EQ(box.top, p);
  EXPECT_EQ(box.bottom, p + kCell);
  EXPECT_EQ(canvas.At(p, p), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(box.right - 1, p + kCell - 1), RGB(0, 255, 0));

  Drawing transparent(font, u"..", TA_LEFT | TA_TOP, p, p, TRANSPARENT);
  EXPECT_GT(InkBox(transparent.canvas).top, p + kCell / 2);  // only the dots
  // Nothing to draw draws nothing, even opaque.
  Canvas empty(kSize, kSize);
  empty.UseFont(font);
  EXPECT_TRUE(TextOutW(empty.Dc(), p, p, u"", 0));
  EXPECT_EQ(InkCount(empty), 0);
  EXPECT_FALSE(TextOutW(empty.Dc(), p, p, u"x", -1));
}

TEST(TextColour, SolidGlyphInsidesTakeTheTextColourExactly) {
  Canvas canvas(kSize, kSize);
  canvas.UseFont(MakeFont(u"Arial", 200, 0, 0, FW_BOLD));
  SetTextColor(canvas.Dc(), RGB(0xD6, 0xD6, 0xD6));
  SetBkMode(canvas.Dc(), TRANSPARENT);
  ASSERT_TRUE(TextOutW(canvas.Dc(), 20, 20, u"I", 1));
  int exact = 0;
  for (COLORREF c : Snapshot(canvas)) exact += c == RGB(0xD6, 0xD6, 0xD6);
  EXPECT_GT(exact, 1000);
}

TEST(TextScripts, ChineseIsDrawnWithRealGlyphsFromTheFallbackFace) {
  // Neither glyph is in the Latin face; a missing-glyph box would look the
  // same for both.
  Drawing water(MakeFont(u"Arial", 100), u"水");
  Drawing seal(MakeFont(u"Arial", 100), u"印");
  EXPECT_GT(InkCount(water.canvas), 200);
  EXPECT_GT(InkCount(seal.canvas), 200);
  EXPECT_NE(Snapshot(water.canvas), Snapshot(seal.canvas));
  // 水 is one piece of ink apart from its side strokes; a hollow box is one
  // ring: what tells them apart is that 水 has ink on its vertical centre line
  // all the way down.
  RECT ink = InkBox(water.canvas);
  int centreInk = 0;
  for (LONG y = ink.top; y < ink.bottom; ++y) centreInk += water.canvas.At(Middle(ink.left, ink.right), y) != kWhite;
  EXPECT_GT(centreInk, (ink.bottom - ink.top) * 3 / 4);
  // Chinese beside Latin: one line, both drawn.
  Drawing mixed(MakeFont(u"Arial", 100), u"A水");
  EXPECT_GT(InkCount(mixed.canvas), InkCount(water.canvas));
}

TEST(TextScripts, ArabicIsJoinedAndRunsRightToLeft) {
  LOGFONTW font = MakeFont(u"Arial", 100);
  // Seen isolated, each of the four letters of "سلام" is at least one piece;
  // joined, seen-lam-alef make one piece, so the word has fewer pieces.
  const char16_t* letters[] = {u"س", u"ل", u"ا", u"م"};
  int isolated = 0;
  for (const char16_t* letter : letters) isolated += InkComponents(Drawing(font, letter).canvas);
  int joined = InkComponents(Drawing(font, u"سلام").canvas);
  EXPECT_GT(joined, 0);
  EXPECT_LT(joined, isolated);

  // Alef then beh: the alef, the first letter, stands at the right end.
  Drawing word(font, u"اب");
  RECT ink = InkBox(word.canvas);
  LONG tallTop = ink.top + (ink.bottom - ink.top) / 8;
  LONG leftmostTall = kSize;
  for (LONG x = ink.left; x < ink.right; ++x)
    if (word.canvas.At(x, tallTop) != kWhite) leftmostTall = std::min(leftmostTall, x);
  EXPECT_GT(leftmostTall, Middle(ink.left, ink.right));

  // A right-to-left line keeps its first run at the right end, also when a
  // later run comes from another face: alef ends the line drawn right-aligned
  // exactly where it stands alone.
  Drawing line(font, u"ا水", TA_RIGHT | TA_TOP);
  Drawing alef(font, u"ا", TA_RIGHT | TA_TOP);
  int alefInk = 0;
  for (LONG y = 0; y < kSize; ++y) {
    for (LONG x = 0; x < kSize; ++x) {
      if (alef.canvas.At(x, y) == kWhite) continue;
      ++alefInk;
      EXPECT_EQ(line.canvas.At(x, y), alef.canvas.At(x, y)) << x << "," << y;
    }
  }
  EXPECT_GT(alefInk, 100);
}

TEST(TextFaces, UnknownFaceNamesStillDraw) {
  Drawing drawing(MakeFont(u"No Such Face 123", 40), u"Abc");
  EXPECT_GT(InkCount(drawing.canvas), 100);
}

}  // namespace

namespace {

TEST(TextFaces, ExtremeSizesDrawClippedToThePicture) {
  struct Case {
    LONG height, width;
  };
  const Case cases[] = {{INT32_MIN, 0}, {INT32_MAX, INT32_MAX}, {1, 1}, {-1, INT32_MIN}, {30000, 0}};
  for (const Case& c : cases) {
    Canvas canvas(50, 50);
    canvas.UseFont(MakeFont(u"Arial", c.height, c.width));
    SetBkMode(canvas.Dc(), TRANSPARENT);
    EXPECT_TRUE(TextOutW(canvas.Dc(), 25, 0, u"W", 1)) << c.height;
    TEXTMETRICW metrics{};
    EXPECT_TRUE(GetTextMetricsW(canvas.Dc(), &metrics)) << c.height;
    EXPECT_GT(metrics.tmHeight, 0) << c.height;
  }
}

}  // namespace
