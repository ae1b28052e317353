// The memory the JBIG library asks for while it encodes a page. The library
// ends the process when an allocation fails (it calls abort()), so the
// encoder makes sure that memory is there before it calls the library, and
// fails the page cleanly when it is not.
#pragma once

#include <cstddef>

// The most the library allocates, malloc's own overhead included, to encode
// one plane of width x height pixels (width a multiple of 8) as the plug-in
// has it encode: full resolution only, the default stripe height and
// options.
size_t JbigEncoderBytes(unsigned long width, unsigned long height);

// Whether that many bytes can be had now, asked of the system as one region.
bool JbigEncoderMemoryThere(size_t bytes);
