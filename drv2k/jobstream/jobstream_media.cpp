/*
 * Builds the text record that names a page's media, from a table ordered by internal paper index
 * where the paper has a fixed name, and from the paper's width and length otherwise.
 */
#include "drv2k/jobstream/jobstream_media.h"

#include "drv2k/jobstream/jobstream_keywords.h"

#include <cstdio>

// Oversize papers are zoomed onto A4 and named with an A4-sized custom name.
const char* const MediaSizeNames[kLastNamedPaperIndex + 1] = {
    "na_a4_210x297mm",
    "custom_size_21.0x29.7mm",
    "na_a5_148x210mm",
    "custom_size_21.0x29.7mm",
    "na_b5_182x257mm",
    "na_LETTER_8.5x11in",
    "na_invoice_5.5x8.5in",
    "na_govt-letter_8x10.5in",
    "na_govt-legal_8.5x13in",
    "custom_size_21.0x29.7mm",
    "na_executive_7.25x10.5in",
    "na_f4_210x330mm",
    "na_16k_195x270mm",
    "na_a6_105x148mm",
    "na_b6_128x182mm",
    "na_32k_135x195mm",
    "na_bank_85x170mm",
    "na_a5-TRANSVERSE_210x148mm",
    "na_b6_JIS_ROTATED_182x128mm",
    "na_monarch_3.875x7.5in",
    "na_number-10_4.125x9.5in",
    "na_dl_110x220mm",
    "na_c5_162x229mm",
    "na_c6_114x162mm",
    "na_iso-b5_176x250mm",
    "custom_size_21.0x29.7mm",
    "custom_size_21.0x29.7mm",
};

std::string MediaSizeRecord(WORD paperIndex, SHORT paperWidth, SHORT paperLength) {
  const char* key = JobStreamKeywords[kKeyMediaSize];
  char record[96];
  if (paperIndex <= kLastNamedPaperIndex) {
    // The table position is the paper index itself, so an entry moved or inserted would rename
    // every paper after it.
    std::snprintf(record, sizeof record, "%s=%s;", key, MediaSizeNames[paperIndex]);
  } else {
    // Indices 27 to 44 take the na_customsize form, 45 and above custom_size.
    const char* format = paperIndex <= kLastUserFormIndex ? "%s=na_customsize_%dx%dmm;" : "%s=custom_size_%dx%dmm;";
    // Whole-number division drops part millimetres: at index 45, 2159 by 2794 tenths gives
    // custom_size_215x279mm.
    std::snprintf(record, sizeof record, format, key, paperWidth / 10, paperLength / 10);
  }
  return record;
}
