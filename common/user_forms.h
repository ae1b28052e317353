// The printer's user-defined forms, taken into the private DEVMODE part and
// the paper table, and the name of the built-in user-defined size.
#pragma once

#include <string_view>

#include "common/oemdev.h"
#include "platform/win/types.h"

// Forms beyond this many go into the paper table only.
constexpr int USERFORM_LIST_COUNT = 5;
// Units of the user-defined-size text with its terminator.
constexpr DWORD USERDEFINED_TEXT_UNITS = 32;

// Copies the printer's user forms (in the print server's order) into the
// paper table and the record's user-size list; answers how many went into
// the list. The handle stays open. A form too large for the table's 16-bit
// sizes is skipped.
int Get_CustomPaperSize(OEMDEV& record, HANDLE hPrinter);

// The user sizes of a record being defaulted after `formsCopied` user forms
// went into its list: their count in user.last, the built-in entry and the
// current size, both named with the user-defined-size text.
void SetDefault_UserSizes(OEMDEV& record, int formsCopied, std::u16string_view userDefinedText);

// What the user-defined-size text is when no text file names it.
inline constexpr char16_t kDefaultUserDefinedText[] = u"User Defined Size";
