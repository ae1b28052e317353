// The font chooser: the host sees the caller's starting font, flags and
// colour; a choice comes back whole, a cancel or a bad record changes nothing.
#include <gtest/gtest.h>

#include "platform/ui/choose_font.h"
#include "platform/ui/sim/scripted_host.h"
#include "platform/win/strings.h"

namespace {

// Starts from a zeroed font, so italic, underline and the other fields not set here are 0.
LOGFONTW Face(const char16_t* name, LONG height, LONG weight) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  CopyTerminated(std::u16string_view(name), font.lfFaceName, LF_FACESIZE);
  return font;
}

// The record points at the caller's font and does not copy it, so the font must outlive the
// record; a choice is written back through that pointer.
CHOOSEFONTW Request(LOGFONTW& font, DWORD flags) {
  CHOOSEFONTW request{};
  request.lStructSize = sizeof(CHOOSEFONTW);
  request.lpLogFont = &font;
  request.Flags = flags;
  request.rgbColors = 0x808080;
  return request;
}

TEST(ChooseFont, TheHostStartsFromTheCallersFontAndItsChoiceComesBack) {
  ScriptedHost host;
  ScopedUiHost scope(host);
  host.fontChoices.push_back({Face(u"Courier New", -16, FW_BOLD), 120, 0x0000FF});
  LOGFONTW font = Face(u"Arial", 96, FW_NORMAL);
  CHOOSEFONTW request = Request(font, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS);
  ASSERT_TRUE(ChooseFontW(&request));
  ASSERT_EQ(host.fontCalls.size(), 1u);
  EXPECT_EQ(std::u16string_view(host.fontCalls[0].font.lfFaceName), u"Arial");
  EXPECT_EQ(host.fontCalls[0].font.lfHeight, 96);
  // CF_SCREENFONTS is 0x1, CF_INITTOLOGFONTSTRUCT 0x40 and CF_EFFECTS 0x100, which add up to
  // 0x141.
  EXPECT_EQ(host.fontCalls[0].flags, 0x141u);
  EXPECT_EQ(host.fontCalls[0].color, 0x808080u);
  EXPECT_EQ(std::u16string_view(font.lfFaceName), u"Courier New");
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(request.iPointSize, 120);
  EXPECT_EQ(request.rgbColors, 0x0000FFu);

  // Without effects the colour is not the chooser's to change.
  host.fontChoices.push_back({Face(u"Arial", 10, FW_NORMAL), 80, 0x00FF00});
  // A fresh record starts again from grey 0x808080. CF_EFFECTS is missing, so the scripted green
  // 0x00FF00 must not arrive.
  CHOOSEFONTW plain = Request(font, CF_SCREENFONTS);
  ASSERT_TRUE(ChooseFontW(&plain));
  EXPECT_EQ(plain.rgbColors, 0x808080u);
}

TEST(ChooseFont, CancelAndBadRecordsLeaveTheRecordAsItWas) {
  ScriptedHost host;
  ScopedUiHost scope(host);
  LOGFONTW font = Face(u"Arial", 96, FW_NORMAL);
  CHOOSEFONTW request = Request(font, 0x141);
  EXPECT_FALSE(ChooseFontW(&request));  // no choice scripted: cancelled
  EXPECT_EQ(std::u16string_view(font.lfFaceName), u"Arial");
  EXPECT_EQ(request.rgbColors, 0x808080u);

  // Queued after the cancelled call, so that a choice is waiting: a bad record that slipped
  // through would succeed and turn Arial into Courier New.
  host.fontChoices.push_back({Face(u"Courier New", 10, FW_BOLD), 80, 0});
  CHOOSEFONTW wrongSize = Request(font, 0x141);
  // Each of the two records has one thing wrong and is otherwise the good request, so a refusal
  // can be laid to that alone.
  wrongSize.lStructSize = sizeof(CHOOSEFONTW) - 4;
  CHOOSEFONTW noFont = Request(font, 0x141);
  noFont.lpLogFont = nullptr;
  EXPECT_FALSE(ChooseFontW(&wrongSize));
  EXPECT_FALSE(ChooseFontW(&noFont));
  EXPECT_FALSE(ChooseFontW(nullptr));
  // The count is still the one from the first call, so the three refusals came before the host was
  // asked.
  EXPECT_EQ(host.fontCalls.size(), 1u);  // only the cancelled one reached the user
  EXPECT_EQ(std::u16string_view(font.lfFaceName), u"Arial");
}

}  // namespace
