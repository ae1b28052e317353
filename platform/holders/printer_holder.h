// A printer handle of the spooler, closed with ClosePrinter (link the
// spooler facet).
#pragma once

#include "platform/holders/holder.h"
#include "platform/spooler/winspool.h"

using PrinterHolder = Holder<HANDLE, ClosePrinter>;
