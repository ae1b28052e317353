#include "drv2k/jobstream/jbig_encode.h"

#include "common/debug_output.h"
#include "drv2k/jobstream/jbig_encoder_memory.h"
#include "drv2k/jobstream/jbig_kit.h"
#include "drv2k/page/transforms_bits.h"
#include "platform/holders/file_io.h"
#include "platform/holders/holder.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/strings.h"

namespace {

void ForwardBlock(unsigned char* start, size_t len, void* sink) {
  (*static_cast<const JbigSink*>(sink))(start, len);
}

}  // namespace

BOOL EncodeJbig(const BYTE* bits, LONG width, LONG height, const JbigSink& sink) {
  if (width <= 0 || height <= 0) return FALSE;
  const unsigned long paddedWidth = PaddedRowLength(width) * 8;
  // The library cannot fail an allocation: it ends the process. What it
  // will ask for is asked of the system first, in one piece, and let go
  // again right before the library takes it, so that a page whose memory
  // is not there fails here, cleanly.
  if (!JbigEncoderMemoryThere(JbigEncoderBytes(paddedWidth, static_cast<unsigned long>(height)))) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  // The library reads the plane without changing it; its interface is not const.
  unsigned char* planes[1] = {const_cast<BYTE*>(bits)};
  jbg_enc_state state;
  jbg_enc_init(&state, paddedWidth, static_cast<unsigned long>(height), 1, planes, ForwardBlock,
               const_cast<JbigSink*>(&sink));
  jbg_enc_out(&state);
  jbg_enc_free(&state);
  return TRUE;
}

BOOL Encode_JBIG_File(LPCWSTR path, const BYTE* bits, const BITMAPFILEHEADER* /*fileHeader*/,
                      const BITMAPINFOHEADER* infoHeader) {
  bool written = true;
  BOOL encoded = FALSE;
  {
    HandleHolder file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
      DbgOutA("not found (%s)", Utf16ToUtf8(WideView(path)).c_str());
      return FALSE;
    }
    encoded = EncodeJbig(bits, infoHeader->biWidth, infoHeader->biHeight, [&](const BYTE* b, size_t n) {
      written = WriteAll(file.get(), {b, n}) && written;
    });
  }
  if (encoded && written) return TRUE;
  // A file that does not hold the whole page is not left behind to be sent;
  // the reason stays the caller's last error.
  const DWORD error = GetLastError();
  DeleteFileW(path);
  SetLastError(error);
  return FALSE;
}
