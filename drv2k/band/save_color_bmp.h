// Capture of the band the host has just drawn: halftoned (or inverted) into
// one-bit rows and appended to the page bitmap file.
#pragma once

#include "platform/unidrv/ddi.h"

// The band's pixel format is the surface's own: 24 bits per pixel is
// halftoned, one bit per pixel inverted; any other format is refused with an
// error line and adds nothing to the page. Rows the surface's memory does
// not hold are not read and come out white. FALSE when the rows cannot be
// added to the page file: the page has lost a band.
BOOL SaveColorBmp(SURFOBJ* pso);
