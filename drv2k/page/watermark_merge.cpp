#include "drv2k/page/watermark_merge.h"

#include <optional>
#include <vector>

#include "common/debug_output.h"
#include "common/le_bytes.h"
#include "common/settings_file.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/private_devmode.h"
#include "drv2k/page/transforms_bits.h"
#include "drv2k/page/transforms_rotate.h"
#include "platform/holders/file_io.h"
#include "platform/holders/holder.h"

namespace {

constexpr size_t kHeaderBytes = 62;
constexpr size_t kWidthOffset = 18;
constexpr size_t kHeightOffset = 22;
// The printer's own paper codes, above those of the platform.
constexpr SHORT kPaper16K = 256;
constexpr SHORT kPaper32K = 257;
constexpr SHORT kPaperBank = 258;

const char16_t* PaperPart(SHORT dmPaperSize, WatermarkShape shape) {
  switch (dmPaperSize) {
    case DMPAPER_LETTER: return u"LETTER";
    case DMPAPER_A5: return u"A5";
    case DMPAPER_B5: return u"B5";
    case DMPAPER_A6: return u"A6";
    case DMPAPER_B6_JIS: return u"B6";
    case kPaper16K: return u"16K";
    case kPaper32K: return u"32K";
    case kPaperBank: return shape == WatermarkShape::Banded ? u"A4" : u"Bank";
    default: return u"A4";
  }
}

// The file's rows for a page of width x height, each mirrored left to
// right; nothing when the file is missing, holds fewer rows than the page
// or was drawn for a page of another row length (another paper or
// resolution), so that no byte from outside the picture reaches the page.
// The file is held without sharing while it is read, and never created.
std::optional<std::vector<BYTE>> ReadWatermarkRows(const std::u16string& name, int width, int height) {
  const std::u16string path = DataFolderFilePath(name);
  if (path.empty()) return std::nullopt;
  HandleHolder file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  std::vector<BYTE> header(kHeaderBytes);
  if (!file.Valid() || !ReadAll(file.get(), header)) return std::nullopt;
  const LONG fileWidth = GetLe<LONG>(header, kWidthOffset);
  const LONG fileHeight = GetLe<LONG>(header, kHeightOffset);
  const size_t rowLength = PaddedRowLength(width);
  if (PaddedRowLength(fileWidth) != rowLength || fileHeight < height) return std::nullopt;
  std::vector<BYTE> rows(rowLength * static_cast<size_t>(height));
  if (!ReadAll(file.get(), rows)) return std::nullopt;
  Image_HMirror(rows.data(), width, static_cast<int>(rowLength), height);
  return rows;
}

// Lays the due watermark over the page; true when none is due or it was laid.
bool MergeWatermark(SURFOBJ* pso, BYTE* page, int width, int height, WatermarkShape shape, LPCWSTR dueLine) {
  const PDEVOBJ pdevobj = DevObjOf(pso);
  if (page == nullptr || width <= 0 || height <= 0 || pdevobj == nullptr || pdevobj->pPublicDM == nullptr) return true;
  if (!WatermarkDue(ReadPrivateDevmode(pdevobj))) return true;
  const SHORT paper = pdevobj->pPublicDM->dmPaperSize;
  DbgOutW(dueLine, paper);
  const std::optional<std::vector<BYTE>> rows = ReadWatermarkRows(WatermarkFileName(paper, shape), width, height);
  if (!rows) {
    DbgOutW(DLLTEXT("(ImageManage) CreatFile Error \r\n"));
    return false;
  }
  const size_t rowLength = PaddedRowLength(width);
  for (int i = 0; i < height; ++i) {
    const BYTE* mark = RowAt(rows->data(), i, rowLength);
    if (shape == WatermarkShape::Banded) {
      BYTE* row = RowAt(page, i, rowLength);
      for (size_t b = 0; b < rowLength; ++b) row[b] |= mark[b];
    } else {
      BYTE* row = RowAt(page, shape == WatermarkShape::UnbandedLandscape ? height - 1 - i : i, rowLength);
      for (size_t b = 0; b < rowLength; ++b) row[b] &= static_cast<BYTE>(~mark[b]);
    }
  }
  return true;
}

}  // namespace

std::u16string WatermarkFileName(SHORT dmPaperSize, WatermarkShape shape) {
  const char16_t* side = shape == WatermarkShape::UnbandedLandscape ? u"H" : u"V";
  return std::u16string(u"WaterMark") + side + PaperPart(dmPaperSize, shape) + u".bmp";
}

bool WatermarkDue(const OEMDEV& oemdev) {
  if (oemdev.wm.printing == 0) return false;
  return !(g_JobState.sPageNum > 0 && oemdev.wm.firstonly == 1);
}

INT MergeWaterMarkV(SURFOBJ* pso, BYTE* page, int width, int height) {
  MergeWatermark(pso, page, width, height, WatermarkShape::Banded,
                 DLLTEXT("(Save_Bitmap2)wm.printing == 1 pPublicDM->dmPaperSize %d\r\n"));
  return 0;
}

bool MergeWaterMarkPortrait(SURFOBJ* pso, BYTE* page, int width, int height) {
  return MergeWatermark(pso, page, width, height, WatermarkShape::UnbandedPortrait,
                        DLLTEXT("(Save_Bitmap2)wm.printing == 1 %d\r\n"));
}

void MergeWaterMarkH(SURFOBJ* pso, BYTE* page, int width, int height) {
  MergeWatermark(pso, page, width, height, WatermarkShape::UnbandedLandscape,
                 DLLTEXT("(Save_Bitmap2)wm.printing == 1 pPublicDM->dmPaperSize %d\r\n"));
}
