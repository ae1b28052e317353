// What the network build of the render plug-in changes: each build has one
// table (build_usb.cpp, ...) that defines g_RenderBuild and the shared part
// g_SharedBuild, and the plug-in's DLL links the table of its build. The
// plug-in's sources compile once and read the build's choices only here.
#pragma once

#include <span>

#include "drv2k/flow/stored_blank_pages.h"

// When the manual-duplex blank page follows a document, and the debug lines
// the build writes on the way (null: none).
struct BlankPageRule {
  // Due when the pages written are odd; otherwise when they are a multiple
  // of the odd job total.
  bool oddPageCount;
  const char16_t* checkLine;  // once manual duplex is on, before the test
  const char16_t* dueLine;    // once the page is due
  // The build's all-white pages; a width without one is encoded at run time.
  std::span<const StoredBlankPage> storedPages;
};

struct RenderBuildTable {
  const char16_t* driverName;    // the printers counted when the job's total pages are taken
  const char16_t* printLogFile;  // in the data folder
  // Temp-folder files, "%s" the Windows directory and "%d" the page counter.
  const char16_t* pageBitmapFormat;      // banded page bitmap
  const char16_t* pageJbigFormat;        // banded page, encoded
  const char16_t* unbandedJbigFormat;    // unbanded page, encoded
  const char16_t* unbandedBitmapFormat;  // unbanded page bitmap
  // Manual-duplex blank page ("%d" always 0); null: encoded in memory.
  const char16_t* blankJbigFormat;
  // Debug copies of the page, "%s" only.
  const char16_t* debugColorFormat;
  const char16_t* debugBitFormat;
  const char16_t* debugBitRotatedFormat;
  // The print log's lines that name the unbanded page's two debug pictures.
  const char16_t* debugBitLogLine;
  const char16_t* debugBitRotatedLogLine;
  bool readsHalftoneSwitches;  // the [HalfTone] keys of the settings file
  bool logsSelect;             // the print log's select value and its "ImageManage" line
  const char16_t* colorPageLogLine;  // the print log's line on the colour page's debug copy
  BlankPageRule blankPage;
  // Debug output that only one build has (null or false: not written).
  const char16_t* totalPagesLine;     // the job total settled at the document's end
  const char16_t* gdiBrightnessLine;  // the device set-up's level
  bool echoesRecords;                 // the job-stream writer's record dumps
};

extern const RenderBuildTable g_RenderBuild;
