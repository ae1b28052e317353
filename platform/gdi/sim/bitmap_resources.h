// Bitmap resources of a module, as a program or a resource library brings
// them: LoadBitmapW answers a new bitmap of the registered picture.
#pragma once

#include <vector>

#include "platform/win/types.h"

struct BitmapPicture {
  LONG width = 0;
  LONG height = 0;
  std::vector<COLORREF> pixels;  // width × height, top row first
};

// Replaces any picture registered under the same module and number.
void RegisterBitmapResource(HINSTANCE module, UINT id, BitmapPicture picture);
