// PNM files as print-document opens them: the header read, the pixels found
// inside the file, and the first rows drawn onto a band.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "tools/print-document/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || data[0] != 'P' || data[1] < '4' || data[1] > '6') return 0;
  const std::span<const BYTE> bytes(data, size);
  std::string error;
  std::unique_ptr<Document> document = OpenPnm(nullptr, bytes, &error);
  if (document == nullptr) return 0;
  RenderFailure failure;
  std::optional<Raster> raster = document->Renderer()->Render(0, 600, SIZEL{64, 4}, &failure);
  if (!raster) abort();
  if (raster->pixels.data() < data || raster->pixels.data() + raster->pixels.size() > data + size) abort();
  if (raster->pixels.size() != raster->stride * static_cast<size_t>(raster->height)) abort();
  RasterPage page(std::move(*raster));
  std::vector<BYTE> band(64 * 3 * 4);
  page.Draw(RECTL{0, 0, 64, 4}, band.data(), 64 * 3);
  return 0;
}
