// The render plug-in's factory defaults of the private DEVMODE part and the
// set of fields that a copy from another record takes over.
#pragma once

#include "common/oemdev.h"

// The default column of the record's fields, both overlays included; the
// user sizes and HighPrecision are left as they are.
void SetFactoryDefaults(OEMDEV& record);

// Copies one overlay's member set from in, or writes its defaults when in
// is null. which: PO_LETTERHEAD or PO_WATERMARK.
void Set_PrintingOptions(OEMDEV& out, const OEMDEV* in, int which);

// The copy set: the fields a record takes over from the record it is made
// from. Device capabilities, reserved areas and the letterhead's bitmap and
// placement details are not part of it.
void CopyOemDevSettings(OEMDEV& out, const OEMDEV& in);
