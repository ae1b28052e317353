/*
 * Builds one table that describes the fields of OEMDEV: name, offset in the 32-bit and in the
 * 64-bit layout, width, whether it is copied, how it is taken in, and a getter for its value.
 * MakeRows lists the plain fields, adds the userSize entries in a loop and calls AddOverlay once
 * for the letterhead and once for the watermark. OemDevFieldRows builds the table on its first
 * call and then hands out the same one. The offsets are written out as numbers, not taken from the
 * struct, so a change of layout has to be made here by hand.
 */
#include "oemdev_fields.h"

namespace {

// Adds the 21 members of one PRINTINGOPTIONS block, at the block's start in each layout plus the
// member's own offset. Member offsets are the same in both layouts, so one list serves:
// wm.fontcolor lies at 1504 + 328 = 1832 in x86 and at 1512 + 328 = 1840 in x64.
void AddOverlay(std::vector<FieldRow>& rows, const std::string& name, size_t x86, size_t x64, bool watermark) {
  struct Member {
    const char* name;
    size_t offset;
    // The whole extent in bytes, also for arrays: text takes 242, while its getter returns the
    // first character only.
    size_t width;
    // The two blocks differ in what is copied: the letterhead leaves out ten members, such as
    // type, the offsets and file, the watermark only outline. AddOverlay picks one of the two
    // flags for each row.
    bool copiedForLetterhead;
    bool copiedForWatermark;
    TakeIn takeIn;
    // A plain function pointer suffices, as these lambdas capture nothing. The result is int64_t
    // so that byte, 16-bit and 32-bit members can share one signature.
    int64_t (*value)(const PRINTINGOPTIONS&);
  };
  // The list has holes, such as bytes 6 and 7 or 341 to 347, that belong to no row. A check that
  // goes by the rows says nothing about those bytes.
  static const Member kMembers[] = {
      {"printing", 0, 1, true, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.printing; }},
      {"placement", 1, 1, true, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.placement; }},
      {"type", 2, 1, false, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.type; }},
      {"firstonly", 3, 1, true, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.firstonly; }},
      {"intensity", 4, 2, false, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.intensity; }},
      {"xoffset", 8, 2, false, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.xoffset; }},
      {"yoffset", 10, 2, false, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.yoffset; }},
      {"unit", 12, 2, false, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.unit; }},
      {"text", 16, 242, true, true, TakeIn::Text, [](const PRINTINGOPTIONS& p) -> int64_t { return p.text[0]; }},
      {"fontname", 258, 64, true, true, TakeIn::Text,
       [](const PRINTINGOPTIONS& p) -> int64_t { return p.fontname[0]; }},
      {"fontsize", 324, 2, true, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.fontsize; }},
      {"fontcolor", 328, 4, true, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.fontcolor; }},
      {"angle", 332, 2, false, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.angle; }},
      {"underline", 336, 1, true, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.underline; }},
      {"italic", 337, 1, true, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.italic; }},
      {"bold", 338, 1, true, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.bold; }},
      {"strikeout", 339, 1, true, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.strikeout; }},
      {"outline", 340, 1, false, false, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.outline; }},
      {"file", 348, 522, false, true, TakeIn::Text, [](const PRINTINGOPTIONS& p) -> int64_t { return p.file[0]; }},
      {"format", 870, 1, false, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.format; }},
      {"imagesize", 872, 2, false, true, TakeIn::None, [](const PRINTINGOPTIONS& p) -> int64_t { return p.imagesize; }},
  };
  for (const Member& m : kMembers) {
    // The pointer is copied so that the row's getter holds it by value and doesn't depend on the
    // loop's m. The getter also captures watermark, to choose between r.wm and r.lh each time it
    // is called.
    auto value = m.value;
    rows.push_back({name + "." + m.name, x86 + m.offset, x64 + m.offset, m.width,
                    watermark ? m.copiedForWatermark : m.copiedForLetterhead, m.takeIn,
                    [value, watermark](const OEMDEV& r) { return value(watermark ? r.wm : r.lh); }});
  }
}

// Rows come in order of rising offset. The first five fields have equal offsets in both layouts;
// no row covers bytes 20 to 31 in x86 or 20 to 39 in x64, and from Orientation on each x64 offset
// is 8 higher. A field added behind that point has to keep this distance.
std::vector<FieldRow> MakeRows() {
  // The values of a row are name, x86 offset, x64 offset, width, copied, take-in and getter. Only
  // the first five rows, the header and the two resolutions behind it, are marked as not copied.
  std::vector<FieldRow> rows = {
      {"dwSize", 0, 0, 4, false, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.dmExtraHdr.dwSize; }},
      {"dwSignature", 4, 4, 4, false, TakeIn::None,
       [](const OEMDEV& r) -> int64_t { return r.dmExtraHdr.dwSignature; }},
      {"dwVersion", 8, 8, 4, false, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.dmExtraHdr.dwVersion; }},
      {"ulHorzRes", 12, 12, 4, false, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.ulHorzRes; }},
      {"ulVertRes", 16, 16, 4, false, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.ulVertRes; }},
      {"Orientation", 32, 40, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.Orientation; }},
      {"xResolution", 34, 42, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.xResolution; }},
      {"Resolution", 36, 44, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.Resolution; }},
      {"yResolution", 38, 46, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.yResolution; }},
      {"PaperSize", 40, 48, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.PaperSize; }},
      {"PaperSource", 42, 50, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.PaperSource; }},
      {"Copies", 44, 52, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.Copies; }},
      {"Collate", 46, 54, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.Collate; }},
      {"PaperType", 48, 56, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.PaperType; }},
      {"Dither", 50, 58, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.Dither; }},
      {"Dithering", 52, 60, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.Dithering; }},
      {"Brightness", 54, 62, 2, true, TakeIn::Clamped, [](const OEMDEV& r) -> int64_t { return r.Brightness; }},
      {"PageOrder", 56, 64, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.PageOrder; }},
      {"TonerSave", 58, 66, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.TonerSave; }},
      {"PrintLayout", 60, 68, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.PrintLayout; }},
      {"NupPages", 62, 70, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.NupPages; }},
      {"NupOrder", 64, 72, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.NupOrder; }},
      {"NupFrame", 66, 74, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.NupFrame; }},
      {"ZoomOptions", 68, 76, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.ZoomOptions; }},
      {"ZoomPaperSize", 70, 78, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.ZoomPaperSize; }},
      {"ZoomTo", 72, 80, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.ZoomTo; }},
      {"ZoomRatio", 74, 82, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.ZoomRatio; }},
      {"ZoomLocation", 76, 84, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.ZoomLocation; }},
      {"Rotate180", 78, 86, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.Rotate180; }},
      {"HighPrecision", 80, 88, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.HighPrecision; }},
      {"Poster", 82, 90, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.Poster; }},
      {"DSided", 84, 92, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.DSided; }},
      {"ds_edge", 86, 94, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.ds_edge; }},
      {"TopMargin", 88, 96, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.TopMargin; }},
      {"LeftMargin", 90, 98, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.LeftMargin; }},
      {"UserWidth", 94, 102, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.UserWidth; }},
      {"UserLength", 96, 104, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.UserLength; }},
      {"UserMinimum", 98, 106, 14, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.UserMinimum[0]; }},
      {"Advanced", 112, 120, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.Advanced; }},
      {"reserved after Advanced", 114, 122, 2, true, TakeIn::None,
       [](const OEMDEV& r) -> int64_t { return r.AdvancedReserved; }},
      {"ManualDouble", 122, 130, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.ManualDouble; }},
      {"SideMode", 124, 132, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.SideMode; }},
      {"user.index", 126, 134, 2, true, TakeIn::Clamped, [](const OEMDEV& r) -> int64_t { return r.user.index; }},
      {"user.last", 128, 136, 2, true, TakeIn::Clamped, [](const OEMDEV& r) -> int64_t { return r.user.last; }},
      {"user.width", 130, 138, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.user.width; }},
      {"user.length", 132, 140, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.user.length; }},
      {"user.unit", 134, 142, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.user.unit; }},
      {"user.wid_mm", 136, 144, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.user.wid_mm; }},
      {"user.len_mm", 138, 146, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.user.len_mm; }},
      {"user.wid_in", 140, 148, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.user.wid_in; }},
      {"user.len_in", 142, 150, 2, true, TakeIn::None, [](const OEMDEV& r) -> int64_t { return r.user.len_in; }},
      {"user.name", 144, 152, 62, true, TakeIn::Text, [](const OEMDEV& r) -> int64_t { return r.user.name[0]; }},
  };
  for (size_t i = 0; i < 6; ++i) {
    const std::string entry = "userSize[" + std::to_string(i) + "].";
    // An entry is 70 bytes: four 2-byte numbers and a name of 62. The first one starts where
    // user.name ends, 144 + 62 = 206. Entry 2 starts at 206 + 140 = 346 in x86, with its name at
    // 354.
    const size_t x86 = 206 + 70 * i;
    const size_t x64 = 214 + 70 * i;
    // The index is captured by value, since the getter runs long after the loop variable is gone.
    rows.push_back({entry + "index", x86, x64, 2, true, TakeIn::None,
                    [i](const OEMDEV& r) -> int64_t { return r.userSize[i].index; }});
    rows.push_back({entry + "unit", x86 + 2, x64 + 2, 2, true, TakeIn::None,
                    [i](const OEMDEV& r) -> int64_t { return r.userSize[i].unit; }});
    rows.push_back({entry + "width", x86 + 4, x64 + 4, 2, true, TakeIn::None,
                    [i](const OEMDEV& r) -> int64_t { return r.userSize[i].width; }});
    rows.push_back({entry + "length", x86 + 6, x64 + 6, 2, true, TakeIn::None,
                    [i](const OEMDEV& r) -> int64_t { return r.userSize[i].length; }});
    rows.push_back({entry + "name", x86 + 8, x64 + 8, 62, true, TakeIn::Text,
                    [i](const OEMDEV& r) -> int64_t { return r.userSize[i].name[0]; }});
  }
  // The last userSize entry ends at 626 in x86, and the letterhead starts at 628. The watermark
  // follows 876 bytes later: the last member ends at 874, and the block is rounded up to a
  // multiple of 4.
  AddOverlay(rows, "lh", 628, 636, false);
  AddOverlay(rows, "wm", 1504, 1512, true);
  return rows;
}

}  // namespace

size_t ValueWidth(const FieldRow& row) { return row.width <= 4 ? row.width : 2; }

const std::vector<FieldRow>& OemDevFieldRows() {
  // A static inside the function is built when first needed, so a caller that runs while other
  // statics are still being set up gets a full table. The reference stays valid until the program
  // ends.
  static const std::vector<FieldRow> rows = MakeRows();
  return rows;
}
