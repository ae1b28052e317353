// For tests and the console: the colours a window is painted with.
#pragma once

#include "platform/gdi/objects.h"

class CWnd;

struct PaintColours {
  bool byDefault = true;  // the dialog left the colours to the library
  int bkMode = 0;
  COLORREF textColor = 0;
  LOGBRUSH brush{};
};

// Asks the window's dialog for the window's colours, as painting it does.
PaintColours AskPaintColours(CWnd& window);
