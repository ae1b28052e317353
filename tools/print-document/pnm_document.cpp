// A PNM file as a one-page document; its pixels are read from the file as
// they are drawn.
#include <cctype>

#include "tools/print-document/document.h"

namespace {

constexpr LONG kLargestSide = 1 << 20;

class PnmRenderer final : public PageRenderer {
 public:
  explicit PnmRenderer(Raster raster) : raster_(std::move(raster)) {}
  std::optional<Raster> Render(int, LONG, SIZEL, RenderFailure*) override { return raster_; }

 private:
  Raster raster_;
};

class PnmDocument final : public Document {
 public:
  explicit PnmDocument(Raster raster) : raster_(std::move(raster)) {}
  int PageCount() const override { return 1; }
  std::unique_ptr<Document> Reopen(std::string*) const override { return std::make_unique<PnmDocument>(raster_); }
  std::unique_ptr<PageRenderer> Renderer() const override { return std::make_unique<PnmRenderer>(raster_); }
  // The pixels are the file's, read as they are drawn.
  size_t PageMemory(SIZEL) const override { return 0; }

 private:
  Raster raster_;
};

// Reads the header's numbers: whitespace and comments are skipped, and
// exactly one whitespace byte ends the header.
class HeaderReader {
 public:
  explicit HeaderReader(std::span<const BYTE> bytes) : bytes_(bytes) {}

  std::optional<LONG> Number() {
    SkipSpaceAndComments();
    LONG value = 0;
    size_t digits = 0;
    for (; pos_ < bytes_.size() && std::isdigit(bytes_[pos_]); ++pos_, ++digits) {
      if (value > kLargestSide) return std::nullopt;
      value = value * 10 + (bytes_[pos_] - '0');
    }
    if (digits == 0) return std::nullopt;
    return value;
  }

  // The offset of the pixels, after the single whitespace byte that ends the header.
  std::optional<size_t> PixelOffset() const {
    if (pos_ >= bytes_.size() || !std::isspace(bytes_[pos_])) return std::nullopt;
    return pos_ + 1;
  }

  // Whether the bytes ended before the header did.
  bool Ended() const { return pos_ >= bytes_.size(); }

 private:
  void SkipSpaceAndComments() {
    while (pos_ < bytes_.size()) {
      if (bytes_[pos_] == '#') {
        while (pos_ < bytes_.size() && bytes_[pos_] != '\n') ++pos_;
      } else if (std::isspace(bytes_[pos_])) {
        ++pos_;
      } else {
        return;
      }
    }
  }

  std::span<const BYTE> bytes_;
  size_t pos_ = 2;  // after the magic number
};

}  // namespace

std::optional<Raster> ReadPnmHeader(std::span<const BYTE> head, size_t fileSize, bool* more, std::string* error) {
  Raster raster;
  raster.format = head[1] == '4' ? RasterFormat::Bits : head[1] == '5' ? RasterFormat::Gray : RasterFormat::Rgb;
  HeaderReader header(head);
  std::optional<LONG> width = header.Number();
  std::optional<LONG> height = header.Number();
  std::optional<LONG> maxval = raster.format == RasterFormat::Bits ? std::optional<LONG>(1) : header.Number();
  std::optional<size_t> offset = header.PixelOffset();
  *more = header.Ended();
  if (!width || !height || !maxval || !offset || *width <= 0 || *height <= 0 || *width > kLargestSide ||
      *height > kLargestSide) {
    *error = "malformed PNM header";
    return std::nullopt;
  }
  *more = false;
  if (raster.format != RasterFormat::Bits && *maxval != 255) {
    *error = "only PNM files with a maximum value of 255 are supported";
    return std::nullopt;
  }
  raster.width = *width;
  raster.height = *height;
  raster.stride = RasterRowBytes(raster.format, raster.width);
  size_t needed = raster.stride * static_cast<size_t>(raster.height);
  if (fileSize - *offset < needed) {
    *error = "truncated PNM file: " + std::to_string(needed) + " bytes of pixels expected, " +
             std::to_string(fileSize - *offset) + " found";
    return std::nullopt;
  }
  raster.fileOffset = *offset;
  return raster;
}

std::unique_ptr<Document> OpenPnm(const std::shared_ptr<const InputFile>& input, std::string* error) {
  // A header takes a few bytes, but its comments may take any number.
  constexpr size_t kFirstHead = 4096;
  for (size_t count = kFirstHead;; count *= 16) {
    const std::optional<std::vector<uint8_t>> head = input->Head(count, error);
    if (!head) return nullptr;
    bool more = false;
    std::optional<Raster> raster = ReadPnmHeader(*head, input->size(), &more, error);
    if (raster) {
      raster->file = input;
      return std::make_unique<PnmDocument>(std::move(*raster));
    }
    if (!more || head->size() == input->size()) return nullptr;
  }
}
