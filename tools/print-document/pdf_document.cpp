// A PDF file rendered with poppler's own output device, each page once, at
// the size of the printable page.
//
// poppler's C++ interface cannot render into memory of ours: each call makes
// an output device (its fonts loaded and its glyphs rasterised anew), a
// bitmap of the area and a copy of that bitmap to hand back. Its output
// device, used directly, keeps its fonts and glyphs for the whole document
// and keeps its bitmap from page to page while the size stays the same.
#include <Error.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <goo/GooString.h>
#include <splash/SplashBitmap.h>

#include <Stream.h>

#include <fcntl.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>

#include <climits>
#include <mutex>

#include "tools/print-document/document.h"

namespace {

std::string CannotRender(int n, const std::string& why) {
  return "page " + std::to_string(n + 1) + " cannot be rendered" + why;
}

// Whether the memory can be had now, as one mapping.
bool Available(size_t bytes) {
  void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return false;
  munmap(mapping, bytes);
  return true;
}

// Whether the output device can have a bitmap of this size: its colour
// rows, padded to 4 bytes, and its alpha plane, each at most 2 GB.
bool BitmapAvailable(SIZEL size) {
  const size_t rows = static_cast<size_t>(size.cy);
  const size_t colour = (static_cast<size_t>(size.cx) * 3 + 3) / 4 * 4 * rows;
  const size_t alpha = static_cast<size_t>(size.cx) * rows;
  return colour <= INT_MAX && Available(colour) && Available(alpha);
}

class PdfRenderer final : public PageRenderer {
 public:
  explicit PdfRenderer(PDFDoc* document) : document_(document), device_(splashModeRGB8, 4, false, white_, true) {
    // Two-level pixels: no smoothing that the printer's halftone would
    // only turn into noise.
    device_.setFontAntialias(false);
    device_.setVectorAntialias(false);
    device_.setFreeTypeHinting(false, false);
    device_.startDoc(document_);
  }

  // Only the printable part is rendered: a page far larger than the paper
  // would not fit in memory whole. The device's bitmap is that size
  // whatever the page's own, white beyond the page.
  std::optional<Raster> Render(int n, LONG dpi, SIZEL printable, std::string* error) override {
    if (document_->getPage(n + 1) == nullptr) {
      *error = CannotRender(n, "");
      return std::nullopt;
    }
    // The device keeps its bitmap while the size stays; a new one is asked
    // for first here, since the device would only say "Out of memory" on
    // the terminal and draw into a bitmap of one pixel.
    SplashBitmap* kept = device_.getBitmap();
    if ((kept->getWidth() != printable.cx || kept->getHeight() != printable.cy) && !BitmapAvailable(printable)) {
      *error = CannotRender(n, ": not enough memory");
      return std::nullopt;
    }
    try {
      document_->displayPageSlice(&device_, n + 1, dpi, dpi, 0, false, true, false, 0, 0, printable.cx, printable.cy);
    } catch (const std::bad_alloc&) {
      *error = CannotRender(n, ": not enough memory");
      return std::nullopt;
    }
    // Memory that another thread took meanwhile leaves the bitmap of one pixel.
    SplashBitmap* bitmap = device_.getBitmap();
    if (bitmap == nullptr || bitmap->getDataPtr() == nullptr || bitmap->getWidth() != printable.cx ||
        bitmap->getHeight() != printable.cy) {
      *error = CannotRender(n, ": not enough memory");
      return std::nullopt;
    }
    Raster raster;
    raster.format = RasterFormat::Rgb;
    raster.width = printable.cx;
    raster.height = printable.cy;
    raster.stride = static_cast<size_t>(bitmap->getRowSize());
    raster.writable = bitmap->getDataPtr();
    raster.pixels = {raster.writable, raster.stride * static_cast<size_t>(raster.height)};
    return raster;
  }

 private:
  SplashColor white_ = {0xFF, 0xFF, 0xFF};
  PDFDoc* document_;
  SplashOutputDev device_;
};

class PdfDocument final : public Document {
 public:
  // file is what document reads from; it outlives the document.
  PdfDocument(std::unique_ptr<GooFile> file, std::unique_ptr<PDFDoc> document, std::shared_ptr<const InputFile> input)
      : file_(std::move(file)), document_(std::move(document)), input_(std::move(input)) {}

  int PageCount() const override { return document_->getNumPages(); }

  std::unique_ptr<Document> Reopen(std::string* error) const override { return OpenPdf(input_, error); }

  std::unique_ptr<PageRenderer> Renderer() const override { return std::make_unique<PdfRenderer>(document_.get()); }

 private:
  std::unique_ptr<GooFile> file_;
  std::unique_ptr<PDFDoc> document_;
  std::shared_ptr<const InputFile> input_;
};

}  // namespace

std::unique_ptr<Document> OpenPdf(const std::shared_ptr<const InputFile>& input, std::string* error) {
  static std::once_flag started;
  std::call_once(started, [] {
    globalParams = std::make_unique<GlobalParams>();
    // A damaged file is reported in one line of our own, not poppler's running commentary.
    setErrorCallback([](ErrorCategory, Goffset, const char*) {});
  });
  // Each opening reads the held file through a descriptor of its own (the
  // library closes it), so no two threads share a file position.
  const int fd = fcntl(input->descriptor(), F_DUPFD_CLOEXEC, 0);
  std::unique_ptr<GooFile> file = fd >= 0 ? GooFile::open(fd) : nullptr;
  if (file == nullptr) {
    *error = "cannot read " + input->path().string() + ": " + std::strerror(errno);
    return nullptr;
  }
  auto document = std::make_unique<PDFDoc>(new FileStream(file.get(), 0, false, file->size(), Object(objNull)));
  if (!document->isOk() || document->getNumPages() <= 0) {
    *error = input->path().string() + ": not a readable PDF document";
    return nullptr;
  }
  return std::make_unique<PdfDocument>(std::move(file), std::move(document), input);
}
