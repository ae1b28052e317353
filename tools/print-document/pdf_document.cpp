// A PDF file rendered with poppler, one page at a time, strip by strip into
// a reused page buffer.
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <cstring>

#include "tools/print-document/document.h"

namespace {

// poppler allocates a strip twice over (its bitmap and the image it hands
// back); strips of this size stay small next to the page and are cheap to
// allocate again for every strip.
constexpr size_t kStripBytes = 16 << 20;

std::string CannotRender(int n, const std::string& why) {
  return "page " + std::to_string(n + 1) + " cannot be rendered" + why;
}

class PdfDocument final : public Document {
 public:
  PdfDocument(std::unique_ptr<poppler::document> document, std::filesystem::path path)
      : document_(std::move(document)), path_(std::move(path)) {}

  int PageCount() const override { return document_->pages(); }

  std::unique_ptr<Document> Reopen(std::string* error) const override { return OpenPdf(path_, error); }

  // Only the printable part is rendered: a page far larger than the paper
  // would not fit in memory whole.
  std::optional<Raster> RenderPage(int n, LONG dpi, SIZEL printable, std::shared_ptr<PageBuffer> buffer,
                                   std::string* error) const override {
    std::unique_ptr<poppler::page> page(document_->create_page(n));
    if (page == nullptr) {
      *error = CannotRender(n, "");
      return std::nullopt;
    }
    Raster raster;
    raster.format = RasterFormat::Rgb;
    raster.stride = RasterRowBytes(raster.format, printable.cx);
    const LONG stripRows = static_cast<LONG>(std::max<size_t>(1, kStripBytes / raster.stride));
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_rgb24);
    try {
      buffer->resize(raster.stride * static_cast<size_t>(printable.cy));
      // A page smaller than the printable page gives narrower strips, and
      // none below its bottom.
      for (LONG top = 0; top < printable.cy; top += stripRows) {
        const LONG rows = std::min(stripRows, printable.cy - top);
        const poppler::image strip = renderer.render_page(page.get(), dpi, dpi, 0, top, printable.cx, rows);
        if (top > 0 && strip.is_valid() && strip.height() == 0) break;
        // poppler answers an image without pixels, or an empty one, when it
        // cannot allocate the strip.
        if (!strip.is_valid() || strip.const_data() == nullptr || strip.width() <= 0 || strip.height() <= 0 ||
            strip.width() > printable.cx || (top > 0 && strip.width() != raster.width)) {
          *error = CannotRender(n, ": not enough memory");
          return std::nullopt;
        }
        raster.width = strip.width();
        const size_t rowBytes = RasterRowBytes(raster.format, raster.width);
        for (int row = 0; row < strip.height(); ++row)
          std::memcpy(buffer->data() + static_cast<size_t>(top + row) * raster.stride,
                      strip.const_data() + static_cast<size_t>(row) * static_cast<size_t>(strip.bytes_per_row()),
                      rowBytes);
        raster.height = top + strip.height();
        if (strip.height() < rows) break;
      }
    } catch (const std::bad_alloc&) {
      *error = CannotRender(n, ": not enough memory");
      return std::nullopt;
    }
    raster.pixels = {buffer->data(), raster.stride * static_cast<size_t>(raster.height)};
    raster.owner = std::move(buffer);
    return raster;
  }

 private:
  std::unique_ptr<poppler::document> document_;
  std::filesystem::path path_;
};

}  // namespace

std::unique_ptr<Document> OpenPdf(const std::filesystem::path& path, std::string* error) {
  // A damaged file is reported in one line of our own, not poppler's running commentary.
  poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
  std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.string()));
  if (document == nullptr || document->is_locked() || document->pages() <= 0) {
    *error = path.string() + ": not a readable PDF document";
    return nullptr;
  }
  return std::make_unique<PdfDocument>(std::move(document), path);
}
