// The settings file that the installer, both plug-ins and outside programs
// share: where it lies and the names of its sections and keys. Every write
// is one key; nothing locks the file.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

// <32-bit Program Files>\VK\D4710LW: the settings file, the print log and
// the watermark bitmaps lie here. Empty when the folder is not known.
std::u16string DataFolderPath();
// A file in the data folder; empty when the folder is not known.
std::u16string DataFolderFilePath(std::u16string_view name);
// The settings file in the data folder; empty when the folder is not known.
std::u16string SettingsFilePath();

// A text made safe as one value of the file: cut to maxUnits UTF-16 units
// without splitting a surrogate pair, then rid of line breaks, so that no
// value can start a key or a section of its own.
std::u16string SettingsValueText(std::u16string_view text, size_t maxUnits);

// Sections and keys. Their spelling is read by outside programs and kept.
constexpr char16_t SECTION_DRVDRV[] = u"DRVDRV";
constexpr char16_t KEY_LANGUAGE[] = u"LANGUAGE";
constexpr char16_t KEY_IS2003[] = u"Is2003";
constexpr char16_t KEY_SAVEFILE[] = u"SAVEFILE";
constexpr char16_t KEY_MDL[] = u"MDL";
constexpr char16_t SECTION_DRVSPA[] = u"DRVSPA";
constexpr char16_t KEY_ZPORT[] = u"zPort";
constexpr char16_t SECTION_PRINT[] = u"PRINT";
constexpr char16_t KEY_DOCUMENT_NAME[] = u"strDocmentName";
constexpr char16_t SECTION_HALFTONE[] = u"HalfTone";
constexpr char16_t KEY_HALFTONE_DEBUG[] = u"Debug";
constexpr char16_t KEY_HALFTONE_VALUE[] = u"Value";
constexpr char16_t KEY_HALFTONE_GAMMA[] = u"Gama";
// The per-page sections are written through the 8-bit profile functions.
constexpr char SECTION_JOBINFO[] = "JobInfo";
constexpr char SECTION_LETTERHEAD[] = "LetterHead";
constexpr char SECTION_WATERMARK[] = "WaterMark";
