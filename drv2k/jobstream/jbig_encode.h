// JBIG encoding of one-bit pages: one bi-level image entity per page, with the
// library's default parameters, which is what the printer decodes.
#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/win/types.h"

#include <cstddef>
#include <functional>

// Receives the encoder's output block by block, in order.
using JbigSink = std::function<void(const BYTE* bytes, size_t count)>;

// Rows are (width + 31) / 32 * 4 bytes, top row first, leftmost pixel in the
// most significant bit, 1 = black. The image is as wide as the padded row, so
// the padding bits are encoded too. FALSE for a page without pixels, and
// with ERROR_NOT_ENOUGH_MEMORY when the memory the encoder needs cannot be
// had (nothing is sent then).
BOOL EncodeJbig(const BYTE* bits, LONG width, LONG height, const JbigSink& sink);

// Encodes a page into a new file at path (created or truncated). Takes the
// width and height from the info header; the file header is not needed.
// FALSE when the file cannot be created or written, the page is empty, or
// the encoder's memory cannot be had (ERROR_NOT_ENOUGH_MEMORY); a file the
// page did not reach whole is removed then.
BOOL Encode_JBIG_File(LPCWSTR path, const BYTE* bits, const BITMAPFILEHEADER* fileHeader,
                      const BITMAPINFOHEADER* infoHeader);
