// The job's DEVMODEs: the printer's stored ones, or defaults, with the
// command line's choices over them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/devmode.h"
#include "platform/unidrv/sim/stored_devmode.h"
#include "tools/print-document/options.h"

void ApplyOptions(const PrintOptions& options, DEVMODEW& devmode);

// The driver does not make copies itself, so the application prints the
// document as many times as the DEVMODE asks (at least once) and tells the
// driver one copy. Answers the number of times.
int TakeCopies(DEVMODEW& devmode);

// The choices the plug-in's private part carries too: resolution and copies,
// and manual duplex when asked for (else the stored setting stays).
void ApplyToPrivate(const DEVMODEW& devmode, bool manualDuplex, std::span<BYTE> privateDM);
