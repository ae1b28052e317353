// The document print-document prints: a PDF file, rendered page by page at
// the job's resolution, or a one-page PNM file (P4, P5 or P6).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tools/print-document/input_file.h"
#include "tools/print-document/raster_page.h"

// Why a page could not be rendered.
struct RenderFailure {
  std::string message;    // one line for the person printing
  bool noMemory = false;  // its memory could not be had; with fewer pages in flight it may be
};

// The line that says page n (from 0) could not get its memory.
std::string NoMemoryForPage(int n);

// Renders the pages of one opening of a document into memory of its own,
// kept from page to page; one thread renders with it at a time.
class PageRenderer {
 public:
  virtual ~PageRenderer() = default;
  // Page n (from 0) at dpi dots per inch, at least as far as the printable
  // page (in dots, from the page's top-left) reaches; nothing, with the
  // reason in *failure, when it cannot be rendered. The raster's pixels stay
  // as they are until the next page is rendered.
  virtual std::optional<Raster> Render(int n, LONG dpi, SIZEL printable, RenderFailure* failure) = 0;
};

class Document {
 public:
  virtual ~Document() = default;
  virtual int PageCount() const = 0;
  // Another opening of the same document, for another thread to render from.
  virtual std::unique_ptr<Document> Reopen(std::string* error) const = 0;
  // A renderer of this opening's pages.
  virtual std::unique_ptr<PageRenderer> Renderer() const = 0;
  // The memory a renderer holds, from page to page, for pages of this
  // printable size.
  virtual size_t PageMemory(SIZEL printable) const = 0;
};

// Nothing, with the reason in *error, for a file that cannot be read or is
// neither a PDF nor a well-formed PNM file. The document reads the file
// that input holds open, never another that takes its name.
std::unique_ptr<Document> OpenDocument(const std::shared_ptr<const InputFile>& input, std::string* error);
// The same for the file at path, opened now.
std::unique_ptr<Document> OpenDocument(const std::filesystem::path& path, std::string* error);

// The raster a PNM header describes in a file of fileSize bytes that head
// begins (head at least the magic number; the pixels are left to be read
// from the file); nothing, with the reason in *error, for a malformed
// header or pixels that the file cannot hold. *more says whether head ended
// before the header did.
std::optional<Raster> ReadPnmHeader(std::span<const BYTE> head, size_t fileSize, bool* more, std::string* error);

// The document kinds, read from the open file.
std::unique_ptr<Document> OpenPnm(const std::shared_ptr<const InputFile>& input, std::string* error);
std::unique_ptr<Document> OpenPdf(const std::shared_ptr<const InputFile>& input, std::string* error);
