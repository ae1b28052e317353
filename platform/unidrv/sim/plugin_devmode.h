// How Unidrv makes a plug-in's private DEVMODE part for a printer, for the
// print job and the property sheet alike: the size the plug-in asks for,
// its defaults in a zero-filled buffer, then its merge of the part the
// printer has stored.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/unidrv/oem_dmparam.h"

// A plug-in's DevMode method, whichever interface it comes through.
using DevModeRequest = std::function<HRESULT(DWORD mode, POEMDMPARAM param)>;

// The defaults see a copy of the public DEVMODE, the merge the public
// DEVMODE itself, in and out as one; nothing (with the reason in *error)
// when the plug-in refuses a step.
std::optional<std::vector<BYTE>> PluginPrivateDevmode(const DevModeRequest& devMode, HANDLE hPrinter,
                                                      DEVMODEW& publicDM, const std::vector<BYTE>& storedPrivate,
                                                      std::string* error);
