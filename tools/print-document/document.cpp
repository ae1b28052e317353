#include "tools/print-document/document.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

struct MappedFile {
  void* address = MAP_FAILED;
  size_t size = 0;
  ~MappedFile() {
    if (address != MAP_FAILED) munmap(address, size);
  }
};

// The whole file mapped for reading; nothing for a file that cannot be read
// or is empty.
std::shared_ptr<MappedFile> MapFile(const std::filesystem::path& path, std::string* error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot read " + path.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  auto mapped = std::make_shared<MappedFile>();
  struct stat info{};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    mapped->size = static_cast<size_t>(info.st_size);
    mapped->address = mmap(nullptr, mapped->size, PROT_READ, MAP_PRIVATE, fd, 0);
  }
  close(fd);
  if (mapped->address == MAP_FAILED) {
    *error = "cannot read " + path.string() + ": not a readable, non-empty file";
    return nullptr;
  }
  return mapped;
}

bool StartsWith(std::span<const BYTE> bytes, const char* magic) {
  size_t n = std::strlen(magic);
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

}  // namespace

std::string NoMemoryForPage(int n) { return "page " + std::to_string(n + 1) + " cannot be rendered: not enough memory"; }

std::unique_ptr<Document> OpenDocument(const std::filesystem::path& path, std::string* error) {
  std::shared_ptr<MappedFile> file = MapFile(path, error);
  if (file == nullptr) return nullptr;
  std::span<const BYTE> bytes(static_cast<const BYTE*>(file->address), file->size);
  if (StartsWith(bytes, "%PDF-")) return OpenPdf(path, error);
  if (StartsWith(bytes, "P4") || StartsWith(bytes, "P5") || StartsWith(bytes, "P6")) {
    std::unique_ptr<Document> document = OpenPnm(file, bytes, error);
    if (document == nullptr) *error = path.string() + ": " + *error;
    return document;
  }
  *error = path.string() + ": neither a PDF nor a PNM (P4, P5, P6) file";
  return nullptr;
}
