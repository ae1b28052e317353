/*
 * Keeps the titles of other programs' windows in a text file under the machine root, one title a
 * line, so a window's index is its line's position. Opening and closing pass an edit to
 * ChangeWindows, which rereads the file under a lock and replaces it whole. The title for new
 * hardware lives apart, in the system settings.
 */
#include "platform/win/sim/other_windows.h"

#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/state_lock.h"
#include "platform/win/sim/system_file.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/strings.h"

namespace {

std::filesystem::path WindowsFile() { return MachineRoot() / "windows.txt"; }

// The titles changed under the machine's lock, read, changed and written in
// one hold: two devices plugged in at once open two windows.
template <class Change>
bool ChangeWindows(Change change) {
  StateLock lock(MachineRoot(), "windows");
  if (!lock.Held()) return false;
  std::vector<std::u16string> titles = OtherProgramWindows();
  // A change that answers false leaves the file as it was.
  if (!change(titles)) return false;
  std::string text;
  for (const std::u16string& title : titles) text += Utf16ToUtf8(title) + "\n";
  WriteFileAtomically(WindowsFile(), text);
  return true;
}

}  // namespace

std::vector<std::u16string> OtherProgramWindows() {
  const std::string text = ReadStoreFile(WindowsFile()).value_or("");
  std::vector<std::u16string> titles;
  for (const std::string_view line : TextLines(text)) titles.push_back(Utf8ToUtf16(line));
  return titles;
}

void OpenOtherProgramWindow(std::u16string_view title) {
  // The file holds one title a line, so a longer one would come back as several windows.
  if (!FitsOneLine(title)) return;
  ChangeWindows([&](std::vector<std::u16string>& titles) {
    titles.emplace_back(title);
    return true;
  });
}

bool CloseOtherProgramWindow(size_t index) {
  return ChangeWindows([&](std::vector<std::u16string>& titles) {
    // Checked against the list as it is under the lock, which may have changed since the caller
    // read it. Closing 0 moves the title at 1 to 0.
    if (index >= titles.size()) return false;
    titles.erase(titles.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
  });
}

std::u16string NewHardwareWindowTitle() {
  return ReadSystemText(u"Desktop", u"NewHardwareTitle", u"Found New Hardware");
}

void SetNewHardwareWindowTitle(std::u16string_view title) {
  WriteSystemText(u"Desktop", u"NewHardwareTitle", std::u16string(title).c_str());
}
