// Banded pages: the start-of-banding and next-band work around the host's
// own functions, and the page's geometry that the bands and the page
// assembly share.
#pragma once

#include <cstddef>
#include <functional>

#include "common/oemdev.h"
#include "platform/unidrv/ddi.h"
#include "platform/win/types.h"

// The public DEVMODE's orientation is not portrait (1).
bool IsLandscapePage(const SURFOBJ* pso);

// The one-bit page a banded page becomes: portrait, as wide as the surface
// and as high as the device's vertical resolution; landscape, as wide as the
// surface is high and as high as the horizontal resolution.
struct BandedPageGeometry {
  int width = 0;         // pixels, unrounded
  int height = 0;        // rows
  size_t rowLength = 0;  // bytes, padded to 32 bits
  bool landscape = false;
};
BandedPageGeometry PageGeometryOf(SURFOBJ* pso, const OEMDEV& oemdev);

// Start of banding: the page's threshold matrix and an empty page bitmap
// file; then the host's function (host); then a white surface and the job's
// total when it is due. The host's answer, or FALSE when the page file
// cannot be created, so that the host stops the job rather than print the
// page white.
BOOL StartBandedPage(SURFOBJ* pso, const std::function<BOOL()>& host);

// After a band: its rows into the page file; then the host's function; then
// a white surface. When the host answers TRUE with the origin (-1, -1) the
// page is complete and is assembled and sent. The host's answer, or FALSE
// when the band's rows cannot be added to the page file or the complete
// page cannot be assembled and sent.
BOOL CaptureBand(SURFOBJ* pso, const POINTL* origin, const std::function<BOOL()>& host);
