#include "tools/print-document/document.h"

#include <cstring>

namespace {

bool StartsWith(std::span<const BYTE> bytes, const char* magic) {
  size_t n = std::strlen(magic);
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// A PNM file's pixels are read from the file opened as they are drawn: one
// shortened meanwhile fails its page, and any change fails the job.
std::unique_ptr<Document> ReadPnm(const std::shared_ptr<const InputFile>& input, std::string* error) {
  std::unique_ptr<Document> document = OpenPnm(input, error);
  if (document == nullptr) *error = input->path().string() + ": " + *error;
  return document;
}

}  // namespace

std::string NoMemoryForPage(int n) { return "page " + std::to_string(n + 1) + " cannot be rendered: not enough memory"; }

std::unique_ptr<Document> OpenDocument(const std::shared_ptr<const InputFile>& input, std::string* error) {
  constexpr size_t kLongestMagic = 5;
  const std::optional<std::vector<uint8_t>> head = input->Head(kLongestMagic, error);
  if (!head) return nullptr;
  if (StartsWith(*head, "%PDF-")) return OpenPdf(input, error);
  if (StartsWith(*head, "P4") || StartsWith(*head, "P5") || StartsWith(*head, "P6")) return ReadPnm(input, error);
  *error = input->path().string() + ": neither a PDF nor a PNM (P4, P5, P6) file";
  return nullptr;
}

std::unique_ptr<Document> OpenDocument(const std::filesystem::path& path, std::string* error) {
  const std::shared_ptr<const InputFile> input = InputFile::Open(path, error);
  return input == nullptr ? nullptr : OpenDocument(input, error);
}
