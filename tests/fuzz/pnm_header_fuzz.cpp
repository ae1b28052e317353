// PNM files as print-document opens them: the header read, the pixels found
// inside the file, and the first rows drawn onto a band from the file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "tools/print-document/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || data[0] != 'P' || data[1] < '4' || data[1] > '6') return 0;
  std::string error;
  bool more = false;
  const std::optional<Raster> header = ReadPnmHeader(std::span<const BYTE>(data, size), size, &more, &error);
  if (more) abort();  // the whole file was given
  if (!header) return 0;
  if (header->fileOffset + header->stride * static_cast<size_t>(header->height) > size) abort();
  const int fd = memfd_create("page.pnm", MFD_CLOEXEC);
  if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) abort();
  const std::shared_ptr<const InputFile> input = InputFile::Open("/proc/self/fd/" + std::to_string(fd), &error);
  close(fd);
  if (input == nullptr) abort();
  std::unique_ptr<Document> document = OpenPnm(input, &error);
  if (document == nullptr) abort();
  RenderFailure failure;
  std::optional<Raster> raster = document->Renderer()->Render(0, 600, SIZEL{64, 4}, &failure);
  if (!raster) abort();
  RasterPage page(std::move(*raster));
  std::vector<BYTE> band(64 * 3 * 4);
  page.Draw(RECTL{0, 0, 64, 4}, band.data(), 64 * 3);
  if (!page.ReadError().empty()) abort();
  return 0;
}
