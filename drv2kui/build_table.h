// What a build of the UI plug-in changes beyond the shared records: the
// port it writes when the spooler names none, the About page's model text,
// the few template lines that differ, and the watermark files it writes.
// Each build's table (build_usb.cpp, build_network.cpp) defines g_UiBuild.
#pragma once

#include "drv2kui/watermark/watermark_table.h"
#include "platform/win/types.h"

struct UiBuildTable {
  const char16_t* defaultPort;
  // Resource lines of the template of the user-defined sizes page (117)
  // that place the unit group and its two radio buttons.
  const char* unitGroupLines;
  // Resource lines of the About template (122): its caption and texts.
  const char* aboutLines;
  WaterMarkBuild watermarks;
};

extern const UiBuildTable g_UiBuild;
