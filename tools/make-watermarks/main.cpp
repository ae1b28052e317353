// Writes the package's own watermark files, WaterMarkVA4.bmp and
// WaterMarkVB5.bmp, as the UI plug-in's watermark writers make them for a
// printer at its default settings, into OUTDIR. The writers put their files
// in the data folder of a machine; a fresh machine of its own serves.
//
//   make-watermarks OUTDIR
#include <filesystem>
#include <iostream>

#include "common/oemdev.h"
#include "common/oemdev_settings.h"
#include "common/settings_file.h"
#include "drv2kui/watermark/watermark_bitmaps.h"
#include "platform/win/sim/file_size_signal.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"

namespace {

namespace fs = std::filesystem;

struct ShippedFile {
  const char16_t* name;
  int (*write)(WPARAM, const OEMDEV*, StagedFiles&);
};
constexpr ShippedFile kShipped[] = {{u"WaterMarkVA4.bmp", SaveWaterMarkVA4}, {u"WaterMarkVB5.bmp", SaveWaterMarkVB5}};

}  // namespace

int main(int argc, char** argv) {
  IgnoreFileSizeSignal();
  if (argc != 2) {
    std::cerr << "usage: make-watermarks OUTDIR\n";
    return 2;
  }
  const fs::path out = argv[1];
  std::error_code error;
  fs::create_directories(out, error);
  ScopedMachineRoot machine;
  OEMDEV defaults;
  SetFactoryDefaults(defaults);
  StagedFiles staged;
  bool ok = MapOrCreateWindowsFolder(DataFolderPath()).has_value();
  for (const ShippedFile& file : kShipped) ok = ok && file.write(0, &defaults, staged) == 1;
  ok = ok && staged.PutInPlace();
  for (const ShippedFile& file : kShipped) {
    const auto written = MapWindowsPath(DataFolderFilePath(file.name));
    const auto bytes = ok && written ? ReadHostFile(*written) : std::nullopt;
    ok = bytes && WriteFileAtomically(out / Utf16ToUtf8(file.name), *bytes);
  }
  if (!ok) std::cerr << "make-watermarks: could not write the watermark files into " << out << "\n";
  return ok ? 0 : 1;
}
