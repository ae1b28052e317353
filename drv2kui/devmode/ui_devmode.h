// How the UI plug-in answers the host's private-DEVMODE requests: the shared
// answers of common/devmode_requests.h without HighPrecision in the copy set,
// with the watermark placed at 0, the user forms read through the host's
// printer (on DEFAULT) or through the printer the text files name (on a
// convert's defaults), and the public DEVMODE kept consistent after a
// convert.
#pragma once

#include "common/devmode_requests.h"

extern const DevModeTable kUiDevMode;

// The printer's user forms through the host's handle, which stays open.
int Get_CustomForms(HANDLE hPrinter, OEMDEV& record);
// The same through the printer named by the text files' PRINTER_NAME,
// opened for the copy and closed again; 0 when it cannot be opened.
int Get_CustomPaperSize(OEMDEV& record);

// PAPER_USERDEFINED of the configured language's text file into text
// (USERDEFINED_TEXT_UNITS units), and its PRINTER_NAME into the text
// state's model name; the defaults without a file. TRUE.
BOOL GetString_UserDefinedSize(LPWSTR text);

// After a convert: the outgoing public DEVMODE takes the incoming one's
// public fields, and a paper the table knows gets the table's size.
void CopyPublicDevmode(POEMDMPARAM pOemDMParam);
