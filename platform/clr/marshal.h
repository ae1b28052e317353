// Conversions between native ANSI strings and managed strings, as the
// runtime's marshalling does them.
#pragma once

#include "platform/clr/assembly.h"
#include "platform/win/types.h"

namespace clr {

// A managed string made from native text; a null pointer makes the empty
// string, as the managed string constructor does.
String StringFromAnsi(LPCSTR text);

// A new zero-terminated ANSI copy from the local heap, which the caller
// releases with LocalFree; a null string gives a null pointer.
LPSTR StringToHGlobalAnsi(const String& text);

}  // namespace clr
