// The driver's private DEVMODE part: the record, its two byte layouts (x86
// and x64 builds) and the field-by-field codec, the factory defaults and the
// set of fields that a copy from another record takes over.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/unidrv/oem_dmparam.h"
#include "platform/win/types.h"

enum class OemDevLayout { X86, X64 };

constexpr DWORD OEMDEV_SIZE_X86 = 2380;
constexpr DWORD OEMDEV_SIZE_X64 = 2392;
// This build is 64-bit: both plug-ins write the x64 layout.
constexpr OemDevLayout OEMDEV_BUILD_LAYOUT = OemDevLayout::X64;
constexpr DWORD OEMDEV_BUILD_SIZE = OEMDEV_SIZE_X64;

constexpr DWORD OEM_SIGNATURE = 0x4D534654;  // 'MSFT'
constexpr DWORD OEM_VERSION = 1;

constexpr DWORD OemDevSize(OemDevLayout layout) {
  return layout == OemDevLayout::X64 ? OEMDEV_SIZE_X64 : OEMDEV_SIZE_X86;
}

// Lengths of the text members, in UTF-16 units with the terminator.
constexpr size_t USER_NAME_UNITS = 31;
constexpr size_t PO_TEXT_UNITS = 121;
constexpr size_t PO_FONTNAME_UNITS = 32;
constexpr size_t PO_FILE_UNITS = 261;

// Number of entries of the user-size list; the last one is built in.
constexpr size_t USERSIZE_COUNT = 6;
constexpr size_t USERSIZE_BUILTIN = 5;
// The size that defaults and placeholders take: A4 in 0.1 mm.
constexpr SHORT A4_WIDTH = 2100;
constexpr SHORT A4_LENGTH = 2970;
// Image-processing levels 0..5.
constexpr SHORT BRIGHTNESS_MAX = 5;

struct USERPAPER {
  SHORT index = 0;
  SHORT last = 0;
  SHORT width = 0;
  SHORT length = 0;
  SHORT unit = 0;
  SHORT wid_mm = 0;
  SHORT len_mm = 0;
  SHORT wid_in = 0;
  SHORT len_in = 0;
  std::array<WCHAR, USER_NAME_UNITS> name{};
};

struct USERSIZE {
  SHORT index = 0;
  SHORT unit = 0;
  SHORT width = 0;
  SHORT length = 0;
  std::array<WCHAR, USER_NAME_UNITS> name{};
};

struct PRINTINGOPTIONS {
  BYTE printing = 0;
  BYTE placement = 0;
  BYTE type = 0;
  BYTE firstonly = 0;
  SHORT intensity = 0;
  SHORT xoffset = 0;
  SHORT yoffset = 0;
  SHORT unit = 0;
  std::array<WCHAR, PO_TEXT_UNITS> text{};
  std::array<WCHAR, PO_FONTNAME_UNITS> fontname{};
  SHORT fontsize = 0;
  COLORREF fontcolor = 0;
  SHORT angle = 0;
  BYTE underline = 0;
  BYTE italic = 0;
  BYTE bold = 0;
  BYTE strikeout = 0;
  BYTE outline = 0;
  std::array<WCHAR, PO_FILE_UNITS> file{};
  BYTE format = 0;
  SHORT imagesize = 0;
};

enum PrintingOptionsKind { PO_LETTERHEAD = 0, PO_WATERMARK = 1 };

// The fields of the record. Reserved areas and padding are not held: an
// encode into existing bytes leaves them as they were.
struct OEMDEV {
  OEM_DMEXTRAHEADER dmExtraHdr{};
  ULONG ulHorzRes = 0;
  ULONG ulVertRes = 0;
  SHORT Orientation = 0;
  SHORT xResolution = 0;
  SHORT Resolution = 0;
  SHORT yResolution = 0;
  SHORT PaperSize = 0;
  SHORT PaperSource = 0;
  SHORT Copies = 0;
  SHORT Collate = 0;
  SHORT PaperType = 0;
  SHORT Dither = 0;
  SHORT Dithering = 0;
  SHORT Brightness = 0;
  SHORT PageOrder = 0;
  SHORT TonerSave = 0;
  SHORT PrintLayout = 0;
  SHORT NupPages = 0;
  SHORT NupOrder = 0;
  SHORT NupFrame = 0;
  SHORT ZoomOptions = 0;
  SHORT ZoomPaperSize = 0;
  SHORT ZoomTo = 0;
  SHORT ZoomRatio = 0;
  SHORT ZoomLocation = 0;
  SHORT Rotate180 = 0;
  SHORT HighPrecision = 0;
  SHORT Poster = 0;
  SHORT DSided = 0;
  SHORT ds_edge = 0;
  SHORT TopMargin = 0;
  SHORT LeftMargin = 0;
  SHORT UserWidth = 0;
  SHORT UserLength = 0;
  std::array<SHORT, 7> UserMinimum{};
  SHORT Advanced = 0;
  SHORT AdvancedReserved = 0;  // not interpreted, but carried along by copies
  SHORT ManualDouble = 0;
  SHORT SideMode = 0;
  USERPAPER user;
  std::array<USERSIZE, USERSIZE_COUNT> userSize{};
  PRINTINGOPTIONS lh;
  PRINTINGOPTIONS wm;

  // Reads a record. Bytes beyond the given ones read as 0. What later
  // indexes tables (Brightness, user.index, user.last) is clamped to its
  // range, and every text member is terminated within its field.
  static OEMDEV Decode(std::span<const BYTE> bytes, OemDevLayout layout = OEMDEV_BUILD_LAYOUT);
  // A record of the layout's full size; reserved areas and padding are 0.
  std::vector<BYTE> Encode(OemDevLayout layout = OEMDEV_BUILD_LAYOUT) const;
  // Writes the fields over existing bytes, as far as the bytes reach;
  // reserved areas and padding keep their bytes.
  void EncodeInto(std::span<BYTE> bytes, OemDevLayout layout = OEMDEV_BUILD_LAYOUT) const;
};

// Pages per sheet for NupPages 0..5 (1, 2, 4, 6, 9, 16); any other value
// means one page per sheet.
int NupPagesCount(SHORT nupPages);
// Tiles per page for Poster 0..2 (1, 2, 4); any other value means one.
int PosterTileCount(SHORT poster);

// Stamps the header {size of this build, 'MSFT', 1}; FALSE when the bytes
// cannot hold a header.
BOOL SetOEMDevHeader(std::span<BYTE> record);
// The validity check: a full-size record of this build with the signature.
bool IsKnownOemDev(std::span<const BYTE> record);
// The signature of a record, 0 when the bytes cannot hold a header.
DWORD OemDevSignature(std::span<const BYTE> record);
