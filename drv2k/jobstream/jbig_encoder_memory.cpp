// Derived from how the library allocates for an encoder without resolution
// reduction layers (D = 0) and one plane:
// - when it starts: per plane an int and a pointer twice, the state of its
//   arithmetic coder, a plane of half the width and half the height for
//   the reduced layer it would make (made even when there is none), and a
//   byte per two columns for typical prediction;
// - when it encodes: a pointer per stripe for its table of stripe data,
//   and below it one for the layer and one for the plane;
// - while it encodes: the coded bytes of one stripe in blocks of
//   JBG_BUFSIZE - 1 bytes each (a block is a struct jbg_buf), which go back
//   to its free list once the stripe is out and serve the next stripe,
//   plus one block for an adaptive template move put in front.
// A stripe's coded bytes are bounded by its decisions: one per pixel and
// one for each row's typical prediction. The coder doubles its interval at
// most 15 times a decision (its smallest probability estimate is 1 in
// 0x8000), emitting a bit each time, and each byte it emits may be
// followed by a stuffing byte.
#include "drv2k/jobstream/jbig_encoder_memory.h"

#include "drv2k/jobstream/jbig_kit.h"
#include "platform/win/memory.h"

namespace {

// malloc's header and alignment on each block; blocks large enough to be
// mapped of their own are rounded up to whole pages.
constexpr size_t kBlockOverhead = 32;
constexpr size_t kPage = 4096;
constexpr size_t kMappedBlock = 128 * 1024;
// The heap grows by what is asked for and this much more.
constexpr size_t kHeapGrowth = 128 * 1024 + kPage;

constexpr unsigned long kMostStripeRows = 128;
constexpr unsigned long kFewestStripeRows = 2;
constexpr unsigned long kDefaultStripes = 35;
constexpr size_t kMostBitsPerDecision = 15;
constexpr size_t kCoderFlushBytes = 4;
constexpr size_t kStripeEndMarkerBytes = 2;

size_t Block(size_t bytes) {
  const size_t held = bytes + kBlockOverhead;
  return held >= kMappedBlock ? (held + kPage - 1) / kPage * kPage + kPage : held;
}

unsigned long CeilDiv(unsigned long value, unsigned long by) { return value / by + (value % by != 0); }

// The library's default stripe height for a full-resolution image.
unsigned long StripeRows(unsigned long height) {
  unsigned long rows = height / kDefaultStripes;
  if (rows > kMostStripeRows) rows = kMostStripeRows;
  return rows < kFewestStripeRows ? kFewestStripeRows : rows;
}

size_t StripeBufferBlocks(unsigned long width, unsigned long rows) {
  const size_t decisions = static_cast<size_t>(rows) * (static_cast<size_t>(width) + 1);
  const size_t coded = 2 * ((decisions * kMostBitsPerDecision + 7) / 8 + kCoderFlushBytes) + kStripeEndMarkerBytes;
  const size_t blocks = (coded + JBG_BUFSIZE - 2) / (JBG_BUFSIZE - 1);
  return blocks + 1;
}

}  // namespace

size_t JbigEncoderBytes(unsigned long width, unsigned long height) {
  size_t bytes = kHeapGrowth;
  bytes += 2 * Block(sizeof(int)) + Block(sizeof(unsigned char*));
  bytes += Block(sizeof(jbg_arenc_state));
  bytes += Block(static_cast<size_t>(CeilDiv(height, 2)) * CeilDiv(width, 16));
  bytes += Block(CeilDiv(width, 2));
  const unsigned long rows = StripeRows(height);
  const size_t stripes = CeilDiv(height, rows);
  bytes += Block(stripes * sizeof(void*)) + stripes * 2 * Block(sizeof(void*));
  bytes += StripeBufferBlocks(width, rows) * Block(sizeof(jbg_buf));
  return bytes;
}

bool JbigEncoderMemoryThere(size_t bytes) {
  LPVOID region = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (region == nullptr) return false;
  VirtualFree(region, 0, MEM_RELEASE);
  return true;
}
