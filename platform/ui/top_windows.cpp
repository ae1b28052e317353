#include "platform/ui/top_windows.h"

#include <cstdint>

#include "platform/ui/other_program_handles.h"
#include "platform/win/errors.h"
#include "platform/win/sim/other_windows.h"
#include "platform/win/strings.h"

namespace {

// Odd and far above the heap: no object of this process lives there.
constexpr uintptr_t kOtherProgramTag = 0x7F0000000001;
constexpr uintptr_t kOtherProgramStride = 2;
constexpr size_t kMostOtherWindows = 0x10000;

}  // namespace

HWND OtherProgramHandle(size_t index) {
  return reinterpret_cast<HWND>(kOtherProgramTag + index * kOtherProgramStride);
}

std::optional<size_t> OtherProgramIndex(HWND window) {
  const auto value = reinterpret_cast<uintptr_t>(window);
  if (value < kOtherProgramTag || (value - kOtherProgramTag) % kOtherProgramStride != 0) return std::nullopt;
  const size_t index = (value - kOtherProgramTag) / kOtherProgramStride;
  if (index >= kMostOtherWindows || index >= OtherProgramWindows().size()) return std::nullopt;
  return index;
}

// Other programs' windows have no class this process could name; a search
// by title matches in any case.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  SetLastError(ERROR_SUCCESS);
  if (className != nullptr) return nullptr;
  const std::vector<std::u16string> titles = OtherProgramWindows();
  for (size_t i = 0; i < titles.size() && i < kMostOtherWindows; ++i) {
    if (windowName == nullptr || EqualsNoCase(titles[i], WideView(windowName))) return OtherProgramHandle(i);
  }
  return nullptr;
}

HWND FindWindowExW(HWND, HWND, LPCWSTR, LPCWSTR) {
  SetLastError(ERROR_SUCCESS);
  return nullptr;
}
