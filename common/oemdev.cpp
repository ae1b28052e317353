/*
 * Translates between the raw bytes of a private record and OEMDEV, field by field. VisitFields is
 * the single list of fields and x86 offsets; Decode walks it with ReadField and EncodeInto with
 * WriteField, while At moves each offset to the requested layout, so reading and writing use the
 * same positions. Decode finishes with TakeIn, which bounds values that later serve as indexes and
 * terminates the texts. The header functions at the end work on the bytes directly and need no
 * decoded record.
 */
#include "common/oemdev.h"

#include <algorithm>
#include <iterator>

#include "common/le_bytes.h"

namespace {

// Offsets are those of the x86 layout; the x64 layout has a pointer-wide
// reserved field in the header area, so everything from Orientation on lies
// 8 bytes further on.
constexpr size_t kFirstShiftedOffset = 32;
constexpr size_t kX64Shift = 8;

// PaperSize at x86 offset 40 lies at 48 on x64, while ulVertRes at 16 stays where it is.
constexpr size_t At(size_t x86Offset, OemDevLayout layout) {
  return layout == OemDevLayout::X64 && x86Offset >= kFirstShiftedOffset ? x86Offset + kX64Shift : x86Offset;
}

// The blocks follow on from one another: 126 + 80 bytes of user = 206, then 6 * 70 = 420 bytes of
// sizes end at 626, and the letterhead starts at 628, the next multiple of four. Each overlay
// takes 876 bytes, so the watermark ends at 1504 + 876 = 2380, which is OEMDEV_SIZE_X86.
constexpr size_t kUserOffset = 126;
constexpr size_t kUserSizeOffset = 206;
constexpr size_t kUserSizeBytes = 70;
constexpr size_t kLetterheadOffset = 628;
constexpr size_t kWatermarkOffset = 1504;

template <class Options, class Visit>
void VisitPrintingOptions(Options& p, size_t base, Visit&& visit) {
  // The record is const when encoding and mutable when decoding, so one list serves both. Offsets
  // count from the start of the overlay: text fills 121 * 2 = 242 bytes from 16 up to 258, where
  // fontname starts.
  visit(base + 0, p.printing);
  visit(base + 1, p.placement);
  visit(base + 2, p.type);
  visit(base + 3, p.firstonly);
  visit(base + 4, p.intensity);
  visit(base + 8, p.xoffset);
  visit(base + 10, p.yoffset);
  visit(base + 12, p.unit);
  visit(base + 16, p.text);
  visit(base + 258, p.fontname);
  visit(base + 324, p.fontsize);
  visit(base + 328, p.fontcolor);
  visit(base + 332, p.angle);
  visit(base + 336, p.underline);
  visit(base + 337, p.italic);
  visit(base + 338, p.bold);
  visit(base + 339, p.strikeout);
  visit(base + 340, p.outline);
  visit(base + 348, p.file);
  visit(base + 870, p.format);
  visit(base + 872, p.imagesize);
}

template <class UserPaper, class Visit>
void VisitUserPaper(UserPaper& u, size_t base, Visit&& visit) {
  visit(base + 0, u.index);
  visit(base + 2, u.last);
  visit(base + 4, u.width);
  visit(base + 6, u.length);
  visit(base + 8, u.unit);
  visit(base + 10, u.wid_mm);
  visit(base + 12, u.len_mm);
  visit(base + 14, u.wid_in);
  visit(base + 16, u.len_in);
  visit(base + 18, u.name);
}

template <class UserSize, class Visit>
void VisitUserSize(UserSize& s, size_t base, Visit&& visit) {
  visit(base + 0, s.index);
  visit(base + 2, s.unit);
  visit(base + 4, s.width);
  visit(base + 6, s.length);
  visit(base + 8, s.name);
}

// Every field of the record with its x86 offset.
template <class Record, class Visit>
void VisitFields(Record& r, Visit&& visit) {
  // The header is visited like any other field, so EncodeInto replaces a header already in the
  // bytes with whatever dmExtraHdr holds; a stamp by SetOEMDevHeader has to come afterwards to
  // last.
  visit(0, r.dmExtraHdr.dwSize);
  visit(4, r.dmExtraHdr.dwSignature);
  visit(8, r.dmExtraHdr.dwVersion);
  visit(12, r.ulHorzRes);
  visit(16, r.ulVertRes);
  visit(32, r.Orientation);
  visit(34, r.xResolution);
  visit(36, r.Resolution);
  visit(38, r.yResolution);
  visit(40, r.PaperSize);
  visit(42, r.PaperSource);
  visit(44, r.Copies);
  visit(46, r.Collate);
  visit(48, r.PaperType);
  visit(50, r.Dither);
  visit(52, r.Dithering);
  visit(54, r.Brightness);
  visit(56, r.PageOrder);
  visit(58, r.TonerSave);
  visit(60, r.PrintLayout);
  visit(62, r.NupPages);
  visit(64, r.NupOrder);
  visit(66, r.NupFrame);
  visit(68, r.ZoomOptions);
  visit(70, r.ZoomPaperSize);
  visit(72, r.ZoomTo);
  visit(74, r.ZoomRatio);
  visit(76, r.ZoomLocation);
  visit(78, r.Rotate180);
  visit(80, r.HighPrecision);
  visit(82, r.Poster);
  visit(84, r.DSided);
  visit(86, r.ds_edge);
  visit(88, r.TopMargin);
  visit(90, r.LeftMargin);
  visit(94, r.UserWidth);
  visit(96, r.UserLength);
  visit(98, r.UserMinimum);
  visit(112, r.Advanced);
  visit(114, r.AdvancedReserved);
  visit(122, r.ManualDouble);
  visit(124, r.SideMode);
  VisitUserPaper(r.user, kUserOffset, visit);
  for (size_t i = 0; i < USERSIZE_COUNT; ++i) VisitUserSize(r.userSize[i], kUserSizeOffset + i * kUserSizeBytes, visit);
  VisitPrintingOptions(r.lh, kLetterheadOffset, visit);
  VisitPrintingOptions(r.wm, kWatermarkOffset, visit);
}

template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// Reads a field that lies wholly within the bytes; others read as 0.
template <class T>
void ReadField(std::span<const BYTE> bytes, size_t offset, T& field) {
  if constexpr (IsArray<T>::value) {
    // Each element is checked on its own, so a text cut off by the end of the bytes keeps the
    // units that are present.
    for (size_t i = 0; i < field.size(); ++i) ReadField(bytes, offset + i * sizeof(field[0]), field[i]);
  } else {
    field = offset + sizeof(T) <= bytes.size() ? GetLe<T>(bytes, offset) : T{};
  }
}

template <class T>
void WriteField(std::span<BYTE> bytes, size_t offset, const T& field) {
  if constexpr (IsArray<T>::value) {
    for (size_t i = 0; i < field.size(); ++i) WriteField(bytes, offset + i * sizeof(field[0]), field[i]);
  } else if (offset + sizeof(T) <= bytes.size()) {
    PutLe<T>(bytes, offset, field);
  }
}

template <size_t N>
void Terminate(std::array<WCHAR, N>& text) {
  // A name that fills all 31 units loses its last one and keeps 30.
  text[N - 1] = u'\0';
}

void TakeIn(OEMDEV& r) {
  // Values out of range move to the nearer end: Brightness 9 becomes 5 and -1 becomes 0. The two
  // indexes below stop at 5, the last entry of userSize.
  r.Brightness = std::clamp<SHORT>(r.Brightness, 0, BRIGHTNESS_MAX);
  r.user.index = std::clamp<SHORT>(r.user.index, 0, static_cast<SHORT>(USERSIZE_BUILTIN));
  r.user.last = std::clamp<SHORT>(r.user.last, 0, static_cast<SHORT>(USERSIZE_BUILTIN));
  Terminate(r.user.name);
  for (USERSIZE& s : r.userSize) Terminate(s.name);
  for (PRINTINGOPTIONS* p : {&r.lh, &r.wm}) {
    Terminate(p->text);
    Terminate(p->fontname);
    Terminate(p->file);
  }
}

constexpr size_t kHeaderBytes = sizeof(OEM_DMEXTRAHEADER);

}  // namespace

OEMDEV OEMDEV::Decode(std::span<const BYTE> bytes, OemDevLayout layout) {
  OEMDEV record;
  VisitFields(record, [&](size_t offset, auto& field) { ReadField(bytes, At(offset, layout), field); });
  TakeIn(record);
  return record;
}

std::vector<BYTE> OEMDEV::Encode(OemDevLayout layout) const {
  std::vector<BYTE> bytes(OemDevSize(layout), 0);
  EncodeInto(bytes, layout);
  return bytes;
}

void OEMDEV::EncodeInto(std::span<BYTE> bytes, OemDevLayout layout) const {
  VisitFields(*this, [&](size_t offset, const auto& field) { WriteField(bytes, At(offset, layout), field); });
}

int NupPagesCount(SHORT nupPages) {
  static constexpr int kCounts[] = {1, 2, 4, 6, 9, 16};
  // NupPages is an index, not a count: 3 gives 6 pages. SHORT is signed, so both ends need the
  // check.
  return nupPages >= 0 && nupPages < static_cast<SHORT>(std::size(kCounts)) ? kCounts[nupPages] : 1;
}

int PosterTileCount(SHORT poster) {
  static constexpr int kTiles[] = {1, 2, 4};
  return poster >= 0 && poster < static_cast<SHORT>(std::size(kTiles)) ? kTiles[poster] : 1;
}

BOOL SetOEMDevHeader(std::span<BYTE> record) {
  if (record.size() < kHeaderBytes) return FALSE;
  PutLe<DWORD>(record, 0, OEMDEV_BUILD_SIZE);
  PutLe<DWORD>(record, 4, OEM_SIGNATURE);
  PutLe<DWORD>(record, 8, OEM_VERSION);
  return TRUE;
}

DWORD OemDevSignature(std::span<const BYTE> record) {
  return record.size() < kHeaderBytes ? 0 : GetLe<DWORD>(record, 4);
}

bool IsKnownOemDev(std::span<const BYTE> record) {
  // This compares the size the record claims, not the span's length, so a shorter span can pass
  // and later reads must still stop at its end. An x86 record claiming 2380 is below 2392 and
  // fails.
  return record.size() >= kHeaderBytes && GetLe<DWORD>(record, 0) >= OEMDEV_BUILD_SIZE &&
         OemDevSignature(record) == OEM_SIGNATURE;
}
