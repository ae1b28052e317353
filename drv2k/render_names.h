// The names that differ between the builds of the render plug-in: the
// printers' driver name, the print log and the page files in the Temp folder.
#pragma once

#include <string>

#include "platform/win/types.h"

struct RenderBuildNames {
  const char16_t* modelName;     // driver name of this build's printers
  const char16_t* printLogFile;  // in the data folder
  // Temp-folder files of a banded page, "%s" the Windows directory and "%d"
  // the page counter.
  const char16_t* pageBitmapFormat;
  const char16_t* pageJbigFormat;
  const char16_t* debugCopyFormat;  // "%s" only
  const char16_t* blankJbigFormat;  // the manual-duplex blank page, "%d" always 0
  // Temp-folder files of an unbanded page: its JBIG file and, while the job
  // keeps its files, the copy of the surface ("%d" the page counter) and two
  // debug pictures ("%s" only).
  const char16_t* unbandedJbigFormat;
  const char16_t* surfaceCopyFormat;
  const char16_t* bitPictureFormat;
  const char16_t* rotatedPictureFormat;
  // The print log's lines naming the two debug pictures.
  const char16_t* bitPictureLogLine;
  const char16_t* rotatedPictureLogLine;
};
extern const RenderBuildNames g_RenderNames;

// A Temp-folder file name made from one of the formats above; empty when the
// Windows directory is not known.
std::u16string TempFilePath(const char16_t* format, int number = 0);
