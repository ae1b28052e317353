/*
 * Fills an OEMDEV with factory defaults or copies the settings of another record into it.
 * SetFactoryDefaults and CopyOemDevSettings set the plain members themselves and leave the two
 * overlays to Set_PrintingOptions, where a null source selects defaults and a record selects a
 * copy. Both work on decoded records and leave dmExtraHdr, ulHorzRes and ulVertRes as they were. A
 * field added to OEMDEV has to be added by hand to each of the two.
 */
#include "common/oemdev_settings.h"

#include "common/build_table.h"
#include "common/text_units.h"

namespace {

// The defaults of the members both overlays have.
void SetSharedDefaults(PRINTINGOPTIONS& o, std::u16string_view text, SHORT fontsize, COLORREF fontcolor) {
  o.printing = 0;
  o.placement = 1;
  o.firstonly = 0;
  SetFieldText(o.text, text);
  SetFieldText(o.fontname, u"Arial");
  o.fontsize = fontsize;
  o.fontcolor = fontcolor;
  o.underline = 0;
  o.italic = 0;
  o.bold = 0;
  o.strikeout = 0;
}

// The other letterhead members, such as type, intensity, angle and file, keep what the record
// held. The text is taken from g_SharedBuild at the time of the call.
void SetLetterheadDefaults(PRINTINGOPTIONS& lh) { SetSharedDefaults(lh, g_SharedBuild.letterheadText, 10, RGB(0, 0, 0)); }

void SetWatermarkDefaults(PRINTINGOPTIONS& wm) {
  SetSharedDefaults(wm, u"Confidential", 72, RGB(0x80, 0x80, 0x80));
  wm.type = 0;
  wm.intensity = 50;
  wm.xoffset = 0;
  wm.yoffset = 0;
  wm.unit = 0;
  wm.angle = 55;
  SetFieldText(wm.file, u"");
  wm.format = 0;
  wm.imagesize = 0;
}

// The members both overlays take over from another record.
void CopySharedMembers(PRINTINGOPTIONS& out, const PRINTINGOPTIONS& in) {
  // For the letterhead this is the whole copy, so members not listed here stay those of the
  // outgoing record.
  out.printing = in.printing;
  out.placement = in.placement;
  out.firstonly = in.firstonly;
  out.text = in.text;
  out.fontname = in.fontname;
  out.fontsize = in.fontsize;
  out.fontcolor = in.fontcolor;
  out.underline = in.underline;
  out.bold = in.bold;
  out.italic = in.italic;
  out.strikeout = in.strikeout;
}

// The watermark also takes its placement details and bitmap file; only its
// outline stays.
void CopyWatermarkMembers(PRINTINGOPTIONS& out, const PRINTINGOPTIONS& in) {
  CopySharedMembers(out, in);
  out.type = in.type;
  out.intensity = in.intensity;
  out.xoffset = in.xoffset;
  out.yoffset = in.yoffset;
  out.unit = in.unit;
  out.angle = in.angle;
  out.file = in.file;
  out.format = in.format;
  out.imagesize = in.imagesize;
}

}  // namespace

void Set_PrintingOptions(OEMDEV& out, const OEMDEV* in, int which) {
  // Any value other than PO_LETTERHEAD means the watermark.
  if (which == PO_LETTERHEAD) {
    in != nullptr ? CopySharedMembers(out.lh, in->lh) : SetLetterheadDefaults(out.lh);
  } else {
    in != nullptr ? CopyWatermarkMembers(out.wm, in->wm) : SetWatermarkDefaults(out.wm);
  }
}

// HighPrecision, user and userSize are not set here: in a fresh record they are 0, in a used one
// the old values remain.
void SetFactoryDefaults(OEMDEV& r) {
  r.Orientation = DMORIENT_PORTRAIT;
  r.xResolution = 600;
  r.Resolution = 600;
  r.yResolution = 600;
  r.PaperSize = DMPAPER_A4;
  r.PaperSource = 7;
  r.Copies = 1;
  r.Collate = 0;
  r.PaperType = 357;
  r.Dither = 1;
  r.Dithering = 2;
  r.Brightness = 3;
  r.PageOrder = 0;
  r.TonerSave = 0;
  r.PrintLayout = 0;
  // An index, so 0 stands for one page per sheet; Poster 0 likewise stands for one tile.
  r.NupPages = 0;
  r.NupOrder = 0;
  r.NupFrame = 0;
  r.ZoomOptions = 0;
  r.ZoomPaperSize = DMPAPER_A4;
  r.ZoomTo = 0;
  r.ZoomRatio = 100;
  r.ZoomLocation = 0;
  r.Rotate180 = 0;
  r.Poster = 0;
  r.DSided = 0;
  r.ds_edge = 0;
  r.TopMargin = 5;
  r.LeftMargin = 5;
  // In 0.1 mm, so 2100 by 2970 is 210 by 297 mm.
  r.UserWidth = A4_WIDTH;
  r.UserLength = A4_LENGTH;
  r.UserMinimum = {800, 1480, 0, 800, 1480, 315, 583};
  r.Advanced = 1;
  r.AdvancedReserved = 0;
  r.ManualDouble = 0;
  r.SideMode = 0;
  Set_PrintingOptions(r, nullptr, PO_LETTERHEAD);
  Set_PrintingOptions(r, nullptr, PO_WATERMARK);
}

void CopyOemDevSettings(OEMDEV& out, const OEMDEV& in) {
  out.Orientation = in.Orientation;
  out.xResolution = in.xResolution;
  out.yResolution = in.yResolution;
  out.PaperSize = in.PaperSize;
  out.PaperSource = in.PaperSource;
  out.Copies = in.Copies;
  out.Collate = in.Collate;
  out.PaperType = in.PaperType;
  out.Dither = in.Dither;
  out.Dithering = in.Dithering;
  out.Brightness = in.Brightness;
  out.PageOrder = in.PageOrder;
  out.TonerSave = in.TonerSave;
  out.PrintLayout = in.PrintLayout;
  out.NupPages = in.NupPages;
  out.NupOrder = in.NupOrder;
  out.NupFrame = in.NupFrame;
  out.ZoomOptions = in.ZoomOptions;
  out.ZoomPaperSize = in.ZoomPaperSize;
  out.ZoomTo = in.ZoomTo;
  out.ZoomRatio = in.ZoomRatio;
  out.ZoomLocation = in.ZoomLocation;
  out.Rotate180 = in.Rotate180;
  // Copied without a condition; a caller that must keep the outgoing HighPrecision has to save it
  // before this call and put it back.
  out.HighPrecision = in.HighPrecision;
  out.TopMargin = in.TopMargin;
  out.LeftMargin = in.LeftMargin;
  out.Poster = in.Poster;
  out.DSided = in.DSided;
  out.Resolution = in.Resolution;
  out.ds_edge = in.ds_edge;
  Set_PrintingOptions(out, &in, PO_LETTERHEAD);
  Set_PrintingOptions(out, &in, PO_WATERMARK);
  out.UserLength = in.UserLength;
  out.UserWidth = in.UserWidth;
  out.UserMinimum = in.UserMinimum;
  out.Advanced = in.Advanced;
  out.AdvancedReserved = in.AdvancedReserved;
  out.ManualDouble = in.ManualDouble;
  out.SideMode = in.SideMode;
  // The whole list is copied by value, and nothing is clamped again on the way; a source that came
  // from Decode already has its indexes in range.
  out.userSize = in.userSize;
  out.user = in.user;
}
