#include "platform/win/sim/other_windows.h"

#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/system_file.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/strings.h"

namespace {

std::filesystem::path WindowsFile() { return MachineRoot() / "windows.txt"; }

void SaveWindows(const std::vector<std::u16string>& titles) {
  std::string text;
  for (const std::u16string& title : titles) text += Utf16ToUtf8(title) + "\n";
  WriteFileAtomically(WindowsFile(), text);
}

}  // namespace

std::vector<std::u16string> OtherProgramWindows() {
  const std::string text = ReadStoreFile(WindowsFile()).value_or("");
  std::vector<std::u16string> titles;
  for (const std::string_view line : TextLines(text)) titles.push_back(Utf8ToUtf16(line));
  return titles;
}

void OpenOtherProgramWindow(std::u16string_view title) {
  if (!FitsOneLine(title)) return;
  std::vector<std::u16string> titles = OtherProgramWindows();
  titles.emplace_back(title);
  SaveWindows(titles);
}

bool CloseOtherProgramWindow(size_t index) {
  std::vector<std::u16string> titles = OtherProgramWindows();
  if (index >= titles.size()) return false;
  titles.erase(titles.begin() + static_cast<std::ptrdiff_t>(index));
  SaveWindows(titles);
  return true;
}

std::u16string NewHardwareWindowTitle() {
  return ReadSystemText(u"Desktop", u"NewHardwareTitle", u"Found New Hardware");
}

void SetNewHardwareWindowTitle(std::u16string_view title) {
  WriteSystemText(u"Desktop", u"NewHardwareTitle", std::u16string(title).c_str());
}
