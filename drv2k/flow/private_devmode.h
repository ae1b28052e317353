// The device's private DEVMODE part as the page paths read and change it:
// the host keeps it as the record's bytes behind the device object.
#pragma once

#include "common/oemdev.h"
#include "platform/unidrv/ddi.h"

// The record; fields its bytes do not reach read as 0.
OEMDEV ReadPrivateDevmode(PDEVOBJ pdevobj);

// Writes the record's fields back over the host's bytes, as far as they
// reach; nothing without a record.
void WritePrivateDevmode(PDEVOBJ pdevobj, const OEMDEV& oemdev);
