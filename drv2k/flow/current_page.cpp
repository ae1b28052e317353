/*
 * Moves page settings between the DEVMODE records and the settings file. SetCurrentPage turns the
 * public and private records into key and value texts and writes them section by section.
 * GetCurrentPage works the other way round on the private record: it applies the one-time N-up
 * turn and the automatic zoom, sets the caller's layout values and stores the record back in the
 * device. The turn depends on a flag in g_JobState, so its effect spans the whole job rather than
 * one page.
 */
#include "drv2k/flow/current_page.h"

#include <string>
#include <utility>
#include <vector>

#include "common/paper_table.h"
#include "common/settings_file.h"
#include "common/text_units.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/print_log.h"
#include "drv2k/flow/private_devmode.h"
#include "platform/win/format.h"
#include "platform/win/profile.h"
#include "platform/win/strings.h"

namespace {

// Longest texts taken from the overlays, in UTF-16 units.
constexpr size_t kTextUnits = 120;
constexpr size_t kFontNameUnits = 32;
constexpr size_t kFileUnits = 260;

// Pages larger than this are zoomed onto A4 (0.1 mm).
constexpr SHORT kMaxUnzoomedWidth = 2160;
constexpr SHORT kMaxUnzoomedLength = 3560;
// A paper index, not a DEVMODE paper code; it is compared with nothing and only handed out as the
// zoom target.
constexpr int kZoomPaperA4 = 0;

using Entries = std::vector<std::pair<const char*, std::string>>;

std::string Number(long long value) { return std::to_string(value); }

template <size_t N>
std::string Text(const std::array<WCHAR, N>& field, size_t maxUnits) {
  // The limit is passed along before the conversion, so it counts UTF-16 units; the UTF-8 result
  // may have more bytes than that.
  return Utf16ToUtf8(SettingsValueText(FieldText(field), maxUnits));
}

// Media codes 358..360 are the printer's media types 1..3; others are 0.
int JobInfoPaperType(SHORT paperType) { return paperType >= 358 && paperType <= 360 ? paperType - 357 : 0; }

Entries JobInfo(SURFOBJ* pso, DEVMODEW& dm, const OEMDEV& r) {
  const int paperIndex = GetPaperSizeDM2Index(pso, dm.dmPaperSize);
  const int nupCount = NupPagesCount(r.NupPages);
  // The record is read-only here, so the automatic zoom goes into a local: 0 on an oversize table
  // paper is written as 1, and a choice already made is kept.
  const int zoomOptions = r.ZoomOptions == 0 && IsOversizePaper(paperIndex) ? 1 : r.ZoomOptions;
  // Some values differ from the record: a margin of 5 is written as 50, landscape as 1 and other
  // orientations as 0, and PrintLayout becomes 0 when a sheet holds a single page.
  return {
      {"OS", "2000"},
      {"ManualDouble", Number(r.ManualDouble)},
      {"SideMode", Number(r.SideMode)},
      {"xResolution", Number(dm.dmPrintQuality)},
      {"yResolution", Number(dm.dmYResolution)},
      {"Orientation", Number(dm.dmOrientation == DMORIENT_LANDSCAPE ? 1 : 0)},
      {"Copies", Number(dm.dmCopies)},
      {"Collate", Number(dm.dmCollate)},
      {"PaperType", Number(JobInfoPaperType(r.PaperType))},
      {"TonerSave", Number(r.TonerSave)},
      {"PrintLayout", Number(nupCount == 1 ? 0 : r.PrintLayout)},
      {"NupPages", Number(nupCount)},
      {"NupOrder", Number(r.NupOrder)},
      {"NupFrame", Number(r.NupFrame)},
      {"ZoomOptions", Number(zoomOptions)},
      {"ZoomTo", Number(r.ZoomTo)},
      {"ZoomRatio", Number(r.ZoomRatio)},
      {"ZoomLocation", Number(r.ZoomLocation)},
      {"Rotate180", Number(r.Rotate180)},
      {"TopMargin", Number(r.TopMargin * 10)},
      {"LeftMargin", Number(r.LeftMargin * 10)},
      {"PaperWidth", Number(dm.dmPaperWidth)},
      {"PaperLength", Number(dm.dmPaperLength)},
      {"UserWidth", Number(r.UserWidth)},
      {"UserLength", Number(r.UserLength)},
      {"Poster", Number(PosterTileCount(r.Poster))},
      {"DSided", Number(r.DSided)},
      {"ds_edge", Number(r.ds_edge)},
      {"LetterHead", Number(r.lh.printing)},
      {"WaterMark", Number(r.wm.printing)},
  };
}

// The colour is written as a signed 32-bit number, so 0xFF000000 appears as -16777216; a reader
// has to accept negative values.
Entries LetterHead(const PRINTINGOPTIONS& lh) {
  return {
      {"printing", Number(lh.printing)},
      {"placement", Number(lh.placement)},
      {"firstonly", Number(lh.firstonly)},
      {"text", Text(lh.text, kTextUnits)},
      {"fontname", Text(lh.fontname, kFontNameUnits)},
      {"fontsize", Number(lh.fontsize)},
      {"fontcolor", Number(static_cast<int32_t>(lh.fontcolor))},
      {"underline", Number(lh.underline)},
      {"bold", Number(lh.bold)},
      {"italic", Number(lh.italic)},
      {"strikeout", Number(lh.strikeout)},
  };
}

Entries WaterMark(const PRINTINGOPTIONS& wm) {
  return {
      {"printing", Number(wm.printing)},   {"placement", Number(wm.placement)},
      {"type", Number(wm.type)},           {"firstonly", Number(wm.firstonly)},
      {"intensity", Number(wm.intensity)}, {"xoffset", Number(wm.xoffset)},
      {"yoffset", Number(wm.yoffset)},     {"unit", Number(wm.unit)},
      {"text", Text(wm.text, kTextUnits)}, {"fontname", Text(wm.fontname, kFontNameUnits)},
      {"fontsize", Number(wm.fontsize)},   {"fontcolor", Number(static_cast<int32_t>(wm.fontcolor))},
      {"angle", Number(wm.angle)},         {"underline", Number(wm.underline)},
      {"bold", Number(wm.bold)},           {"italic", Number(wm.italic)},
      {"outline", Number(wm.outline)},     {"strikeout", Number(wm.strikeout)},
      {"file", Text(wm.file, kFileUnits)}, {"format", Number(wm.format)},
      {"imagesize", Number(wm.imagesize)},
  };
}

// A failed write is not an error of the page.
void WriteSection(const std::string& path, const char* section, const Entries& entries) {
  // Each entry is a separate write, so a failure can leave a section partly updated. Keys outside
  // the list are not touched.
  for (const auto& [key, value] : entries) WritePrivateProfileStringA(section, key, value.c_str(), path.c_str());
}

void TurnOnceForNup(const DEVMODEW& dm, OEMDEV& r, int nupCount) {
  // The flag limits the turn to once per job. The turned value is saved in the device's record, so
  // a second pass would flip it back.
  if (dm.dmOrientation == DMORIENT_PORTRAIT || g_JobState.nupRotateDone) return;
  // Two different numbers are tested: nupCount is the caller's page count, r.NupPages the raw
  // setting. Counts 2 and 6 turn the page, and so does a raw 6 whatever the count.
  if (nupCount != 2 && nupCount != 6 && r.NupPages != 6) return;
  g_JobState.nupRotateDone = true;
  WCHAR line[64];
  StringCchPrintfW(line, std::size(line), u"    sNupPages %d %d, Rotate180", nupCount, r.NupPages);
  WritePrintLog(line);
  // A toggle, not a set: a page already rotated returns to 0.
  r.Rotate180 = r.Rotate180 == 0 ? 1 : 0;
}

}  // namespace

BOOL SetCurrentPage(SURFOBJ* pso, DEVMODEW* publicDM, const OEMDEV& oemdev) {
  if (publicDM == nullptr) return FALSE;
  const std::string path = Utf16ToUtf8(SettingsFilePath());
  WriteSection(path, SECTION_JOBINFO, JobInfo(pso, *publicDM, oemdev));
  // A section that is switched off is not written, so older contents may remain in the file. The
  // LetterHead and WaterMark values in the job section tell whether it applies.
  if (oemdev.lh.printing != 0) WriteSection(path, SECTION_LETTERHEAD, LetterHead(oemdev.lh));
  if (oemdev.wm.printing != 0) WriteSection(path, SECTION_WATERMARK, WaterMark(oemdev.wm));
  return TRUE;
}

bool IsOversizePage(const DEVMODEW& dm, int paperIndex) {
  // The limits themselves still fit: a width of 2160 is not oversize, 2161 is. One criterion is
  // enough, so a narrow but overlong page counts too.
  return IsOversizePaper(paperIndex) || dm.dmPaperWidth > kMaxUnzoomedWidth || dm.dmPaperLength > kMaxUnzoomedLength;
}

void ZoomOversizeOntoA4(OEMDEV& r, bool oversize, int& zoomPaperIndex) {
  // An existing zoom choice wins, and zoomPaperIndex then keeps the caller's value.
  if (r.ZoomOptions != 0 || !oversize) return;
  r.ZoomOptions = 1;
  zoomPaperIndex = kZoomPaperA4;
}

// The int pointers must not be null, as they are used untested. *paperIndex is only read, while
// *nupCount is both input and output.
BOOL GetCurrentPage(SURFOBJ* pso, OEMDEV& r, int* paperIndex, int* zoomPaperIndex, int* layout, int* nupCount) {
  PDEVOBJ pdevobj = pso != nullptr ? DevObjOf(pso) : nullptr;
  if (pdevobj == nullptr || pdevobj->pPublicDM == nullptr || pdevobj->pOEMDM == nullptr) return FALSE;
  const DEVMODEW& dm = *pdevobj->pPublicDM;

  // Must come before the reset below, because the turn needs the caller's page count and would
  // otherwise always see 1.
  TurnOnceForNup(dm, r, *nupCount);
  *layout = 0;
  *nupCount = 1;
  ZoomOversizeOntoA4(r, IsOversizePage(dm, *paperIndex), *zoomPaperIndex);
  // Tested after the automatic zoom. A 2970 wide page with ZoomOptions 0 has just become 1 with
  // index 0 and skips this; a page of normal size takes its own paper as the target.
  if (r.ZoomOptions == 0) *zoomPaperIndex = *paperIndex;
  // Saves both changes, the rotation and the zoom, so that later readers of the device's record
  // see them.
  WritePrivateDevmode(pdevobj, r);
  return TRUE;
}
