// New files written beside the ones they replace and put in place together
// or not at all, so that the render plug-in never reads a set of watermark
// files drawn from two settings.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

class StagedFiles {
 public:
  StagedFiles() = default;
  // Removes every new file that was not put in place.
  ~StagedFiles();
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  // A new empty file in the folder of target, kept in the set to replace
  // target; empty with the last error set when none can be made.
  std::u16string NewFileFor(const std::u16string& target);
  // Puts every new file in place of its target. When one cannot be (the
  // target is a folder, is read-only or is held open), every target keeps
  // what it held, the new files are removed, and the last error tells why.
  bool PutInPlace();

 private:
  struct Entry {
    std::u16string file;
    std::u16string target;
    std::u16string setAside;  // the old target while the set is put in place
    bool placed = false;
  };
  bool SetAside(Entry& entry);
  bool GiveBack();

  std::vector<Entry> entries_;
};
