// A PDF file rendered with poppler, one page at a time.
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include "tools/print-document/document.h"

namespace {

// The printable part of the page; null when memory runs out.
std::shared_ptr<poppler::image> Render(poppler::page& page, LONG dpi, SIZEL printable) {
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_bgr24);
  try {
    return std::make_shared<poppler::image>(renderer.render_page(&page, dpi, dpi, 0, 0, printable.cx, printable.cy));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

class PdfDocument final : public Document {
 public:
  explicit PdfDocument(std::unique_ptr<poppler::document> document) : document_(std::move(document)) {}

  int PageCount() const override { return document_->pages(); }

  // Only the printable part is rendered: a page far larger than the paper
  // would not fit in memory whole.
  std::optional<Raster> RenderPage(int n, LONG dpi, SIZEL printable, std::string* error) const override {
    std::unique_ptr<poppler::page> page(document_->create_page(n));
    if (page == nullptr) {
      *error = "page " + std::to_string(n + 1) + " cannot be rendered";
      return std::nullopt;
    }
    std::shared_ptr<poppler::image> image = Render(*page, dpi, printable);
    // poppler answers an image without pixels, or an empty one, when it
    // cannot allocate the page.
    if (image == nullptr || !image->is_valid() || image->const_data() == nullptr || image->width() <= 0 ||
        image->height() <= 0) {
      *error = "page " + std::to_string(n + 1) + " cannot be rendered: not enough memory for " +
               std::to_string(printable.cx) + " x " + std::to_string(printable.cy) + " dots";
      return std::nullopt;
    }
    Raster raster;
    raster.format = RasterFormat::Bgr;
    raster.width = image->width();
    raster.height = image->height();
    raster.stride = static_cast<size_t>(image->bytes_per_row());
    raster.pixels = {reinterpret_cast<const BYTE*>(image->const_data()), raster.stride * static_cast<size_t>(raster.height)};
    raster.owner = std::move(image);
    return raster;
  }

 private:
  std::unique_ptr<poppler::document> document_;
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
  return std::make_unique<PdfDocument>(std::move(document));
}
