// The document property sheet on the console: it shows the sheet's page and
// items and reads a person's commands, one a line.
#pragma once

#include <iosfwd>

#include "platform/unidrv/sim/document_sheet.h"

extern const char kSheetConsoleHelp[];

// Runs commands until OK or Cancel (the end of the input cancels); false
// when OK could not store the settings.
bool RunSheetConsole(DocumentSheet& sheet, const std::u16string& printerName, std::istream& in, std::ostream& out);
