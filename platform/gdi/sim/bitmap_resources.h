// Bitmap resources of a module, as a program or a resource library brings
// them: LoadBitmapW answers a new bitmap of the registered picture.
#pragma once

#include <vector>

#include "platform/win/types.h"

// `pixels` holds width × height colours, top row first; missing ones are
// black. Replaces any picture registered under the same module and number.
void RegisterBitmapResource(HINSTANCE module, UINT id, LONG width, LONG height, std::vector<COLORREF> pixels);
