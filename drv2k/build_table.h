// What the network build of the render plug-in changes: each build has one
// table (build_usb.cpp, ...) that defines g_RenderBuild and the shared part
// g_SharedBuild, and the plug-in's DLL links the table of its build. The
// plug-in's sources compile once and read the build's choices only here.
#pragma once

struct RenderBuildTable {
  const char16_t* driverName;    // the printers counted when the job's total pages are taken
  const char16_t* printLogFile;  // in the data folder
  // Temp-folder files, "%s" the Windows directory and "%d" the page counter.
  const char16_t* pageBitmapFormat;      // banded page bitmap
  const char16_t* pageJbigFormat;        // banded page, encoded
  const char16_t* unbandedJbigFormat;    // unbanded page, encoded
  const char16_t* unbandedBitmapFormat;  // unbanded page bitmap
  const char16_t* blankJbigFormat;       // manual-duplex blank page ("%d" always 0); null: stored images
  // Debug copies of the page, "%s" only.
  const char16_t* debugColorFormat;
  const char16_t* debugBitFormat;
  const char16_t* debugBitRotatedFormat;
  // The print log's lines that name the unbanded page's two debug pictures.
  const char16_t* debugBitLogLine;
  const char16_t* debugBitRotatedLogLine;
  bool readsHalftoneSwitches;  // the [HalfTone] keys of the settings file
  bool logsSelect;             // the print log's select value and its "ImageManage" line
};

extern const RenderBuildTable g_RenderBuild;
