/*
 * Produces a build's watermark bitmap files as one set that is replaced together.
 * WriteWaterMarkFiles walks the file table, skips the rows the build does not write and calls the
 * writers of the others in turn, stopping at the first failure. Each writer hands its table row to
 * SaveWaterMarkFile, which draws the picture and stages it. The writers share one StagedFiles, so
 * the files in the data folder stay untouched until PutWaterMarkFilesInPlace runs, which must
 * happen only after a nonzero count.
 */
#include "drv2kui/watermark/watermark_bitmaps.h"

#include <array>

#include "common/debug_output.h"
#include "common/settings_file.h"
#include "drv2kui/watermark/watermark_draw.h"
#include "drv2kui/watermark/watermark_file.h"
#include "platform/win/errors.h"

namespace {

// Returns the 0 that means failure, so a caller can report and leave in one statement.
// GetLastError is evaluated as an argument, before DbgOutW starts, so the output cannot overwrite
// the code it prints.
int Fail(const WaterMarkFile& file, const char16_t* step) {
  DbgOutW(UIERRORTEXT("SaveWaterMark %s: %s failed (%u), the file is left as it was\r\n"), file.name, step,
          GetLastError());
  return 0;
}

using Writer = int (*)(WPARAM, const OEMDEV*, StagedFiles&);

// A file's writer and the progress lines of the USB build before and after
// it, one text per line; unused places are null.
struct WriteStep {
  Writer write;
  const char16_t* before;
  // Eight places because the row of SaveWaterMarkVLETTER_1200 prints eight lines; a row that lists
  // fewer leaves the rest null, and the printing loop skips those.
  std::array<const char16_t*, 8> after;
};

}  // namespace

// The path is looked up before drawing, so a missing data folder costs no page-sized surface. Only
// a picture that was drawn whole reaches the file set.
int SaveWaterMarkFile(const WaterMarkFile& file, const OEMDEV* oemDev, StagedFiles& files) {
  if (oemDev == nullptr) return Fail(file, u"reading the settings");
  const std::u16string path = DataFolderFilePath(file.name);
  if (path.empty()) return Fail(file, u"finding the data folder");
  const auto image = DrawWaterMarkImage(file, oemDev->wm);
  if (!image) return Fail(file, u"drawing");
  if (!WriteWaterMarkFile(path, file.width, file.height, *image, files)) return Fail(file, u"writing");
  return 1;
}

#define D47_WATERMARK_WRITER(part, row)                                          \
  int SaveWaterMark##part(WPARAM, const OEMDEV* oemDev, StagedFiles& files) { \
    return SaveWaterMarkFile(g_WaterMarkFiles[row], oemDev, files);              \
  }

// The number is the index in g_WaterMarkFiles and must equal the writer's position in kSteps: the
// loop tests table row i against the build, then calls the writer at position i, which draws the
// row fixed here. A mismatch would write a different file from the one tested.
D47_WATERMARK_WRITER(VA4, 0)
D47_WATERMARK_WRITER(VB5, 1)
D47_WATERMARK_WRITER(V16K, 2)
D47_WATERMARK_WRITER(VA5, 3)
D47_WATERMARK_WRITER(V32K, 4)
D47_WATERMARK_WRITER(VA6, 5)
D47_WATERMARK_WRITER(VB6, 6)
D47_WATERMARK_WRITER(VLETTER, 7)
D47_WATERMARK_WRITER(HA4, 8)
D47_WATERMARK_WRITER(HB5, 9)
D47_WATERMARK_WRITER(H16K, 10)
D47_WATERMARK_WRITER(HA5, 11)
D47_WATERMARK_WRITER(H32K, 12)
D47_WATERMARK_WRITER(HA6, 13)
D47_WATERMARK_WRITER(HB6, 14)
D47_WATERMARK_WRITER(HLETTER, 15)
D47_WATERMARK_WRITER(VBank, 16)
D47_WATERMARK_WRITER(HBank, 17)
D47_WATERMARK_WRITER(A4_1200, 18)
D47_WATERMARK_WRITER(B5_1200, 19)
D47_WATERMARK_WRITER(C16K_1200, 20)
D47_WATERMARK_WRITER(VA5_1200, 21)
D47_WATERMARK_WRITER(V32K_1200, 22)
D47_WATERMARK_WRITER(VA6_1200, 23)
D47_WATERMARK_WRITER(VB6_1200, 24)
D47_WATERMARK_WRITER(VLETTER_1200, 25)
D47_WATERMARK_WRITER(VBank_1200, 26)

#undef D47_WATERMARK_WRITER

namespace {

// The numbers of the 1200-dpi lines run out of step with the files around
// the Letter file; they are kept as the lines always read.
const WriteStep kSteps[WATERMARK_FILE_COUNT] = {
    {SaveWaterMarkVA4, nullptr, {u"Watermark 600-1"}},
    {SaveWaterMarkVB5, nullptr, {u"Watermark 600-2"}},
    {SaveWaterMarkV16K, nullptr, {u"Watermark 600-3"}},
    {SaveWaterMarkVA5, nullptr, {u"Watermark 600-4"}},
    {SaveWaterMarkV32K, nullptr, {u"Watermark 600-5"}},
    {SaveWaterMarkVA6, nullptr, {u"Watermark 600-6"}},
    {SaveWaterMarkVB6, nullptr, {u"Watermark 600-7"}},
    {SaveWaterMarkVLETTER, nullptr, {u"Watermark 600-8"}},
    {SaveWaterMarkHA4, nullptr, {u"Watermark 600-9"}},
    {SaveWaterMarkHB5, nullptr, {u"Watermark 600-10"}},
    {SaveWaterMarkH16K, nullptr, {u"Watermark 600-11"}},
    {SaveWaterMarkHA5, nullptr, {u"Watermark 600-12"}},
    {SaveWaterMarkH32K, nullptr, {u"Watermark 600-13"}},
    {SaveWaterMarkHA6, nullptr, {u"Watermark 600-14"}},
    {SaveWaterMarkHB6, nullptr, {u"Watermark 600-15"}},
    {SaveWaterMarkHLETTER, nullptr, {u"Watermark 600-16"}},
    {SaveWaterMarkVBank, nullptr, {u"Watermark 600-19"}},
    {SaveWaterMarkHBank, nullptr, {u"Watermark 600-20"}},
    {SaveWaterMarkA4_1200, nullptr, {u"Watermark 1200-1"}},
    {SaveWaterMarkB5_1200, nullptr, {u"Watermark 1200-2"}},
    {SaveWaterMarkC16K_1200, nullptr, {u"Watermark 1200-3"}},
    {SaveWaterMarkVA5_1200, nullptr, {u"Watermark 1200-4"}},
    {SaveWaterMarkV32K_1200, nullptr, {u"Watermark 1200-5"}},
    {SaveWaterMarkVA6_1200, nullptr, {u"Watermark 1200-6"}},
    {SaveWaterMarkVB6_1200, nullptr, {u"Watermark 1200-7"}},
    {SaveWaterMarkVLETTER_1200,
     u"Watermark 1200-9",
     {u"Watermark 1200-8", u"Watermark 1200-10", u"Watermark 1200-11", u"Watermark 1200-12", u"Watermark 1200-13",
      u"Watermark 1200-14", u"Watermark 1200-15", u"Watermark 1200-16"}},
    {SaveWaterMarkVBank_1200, nullptr, {u"Watermark 1200-19", u"Watermark 1200-20"}},
};

}  // namespace

int WriteWaterMarkFiles(WPARAM wParam, const OEMDEV* oemDev, WaterMarkBuild build, StagedFiles& files) {
  const bool progress = build == WaterMarkBuild::Usb;
  int written = 0;
  for (size_t i = 0; i < WATERMARK_FILE_COUNT; ++i) {
    if (!WrittenBy(g_WaterMarkFiles[i], build)) continue;
    const WriteStep& step = kSteps[i];
    // Printed even if the writer then fails, unlike the lines after it. The row of
    // SaveWaterMarkVLETTER_1200 thus reads 1200-9 first, then 1200-8 and 1200-10 to 1200-16 once
    // its file is written.
    if (progress && step.before != nullptr) DbgOutW(step.before);
    // One file missing would leave the set drawn from two settings.
    if (step.write(wParam, oemDev, files) == 0) return 0;
    ++written;
    if (progress) {
      for (const char16_t* line : step.after) {
        if (line != nullptr) DbgOutW(line);
      }
    }
  }
  return written;
}

bool PutWaterMarkFilesInPlace(StagedFiles& files) {
  if (files.PutInPlace()) return true;
  DbgOutW(UIERRORTEXT("SaveWaterMarkFiles: putting the files in place failed (%u), every file is left as it was\r\n"),
          GetLastError());
  return false;
}

int SaveWaterMarkFiles(WPARAM wParam, const OEMDEV* oemDev, WaterMarkBuild build) {
  StagedFiles files;
  const int written = WriteWaterMarkFiles(wParam, oemDev, build, files);
  // A count of 0 skips the second call, so an incomplete set is never put in place; the destructor
  // of files then deletes the new files. After success the set is already empty and nothing is
  // deleted.
  return written != 0 && PutWaterMarkFilesInPlace(files) ? written : 0;
}
