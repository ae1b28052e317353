// The document property sheet on the console: it shows the sheet's page and
// items and reads a person's commands, one a line.
#pragma once

#include <iosfwd>

#include "platform/ui/sim/console.h"
#include "platform/unidrv/sim/document_sheet.h"

extern const char kSheetConsoleHelp[];

// Runs commands until OK or Cancel (the end of the input cancels); false
// when OK could not store the settings.
// On a page of the plug-in the dialog commands of the console host (click,
// type, select, scroll, draw, ...) act on its controls; `host` also runs the
// dialogs and message boxes the pages open.
bool RunSheetConsole(DocumentSheet& sheet, const std::u16string& printerName, ConsoleHost& host, std::istream& in,
                     std::ostream& out);
// The printer properties: the plug-in's pages of the device sheet, until OK
// or Cancel.
void RunDevicePagesConsole(PluginPages& pages, const std::u16string& printerName, ConsoleHost& host, std::istream& in,
                           std::ostream& out);
// Shows the controls the pages' templates create hidden.
void ShowHiddenControls(PluginPages& pages);
