/*
 * Writes a binary PBM: a P4 text header, then the bits unchanged, since the layouts match; OpenNew
 * and Commit decide the answer.
 */
#include "tools/decode-jobstream/pbm_write.h"

#include "tools/output_file.h"

bool WritePbm(const std::filesystem::path& path, const BilevelImage& image, std::string* error) {
  std::optional<OutputFile> file = OutputFile::OpenNew(path, error);
  if (!file) return false;
  const std::string header = "P4\n" + std::to_string(image.width) + ' ' + std::to_string(image.height) + '\n';
  file->Write(header.data(), header.size());
  file->Write(image.bits.data(), image.bits.size());
  return file->Commit(error);
}
