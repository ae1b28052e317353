// The templates of the plug-in's pages and dialogs, carried by the plug-in's
// own module as its resources.
#pragma once

#include "platform/win/types.h"

constexpr WORD IDD_OTHER_SETTINGS = 113;
constexpr WORD IDD_USER_FORMS = 117;
constexpr WORD IDD_ABOUT = 122;
constexpr WORD IDD_WATERMARK = 129;
constexpr WORD IDB_ABOUT = 328;

// The plug-in's module with its resources known to the platform.
HINSTANCE PageResources();
