/*
 * Has a control painted by its parent into memory and returns the pixels. DrawControl makes a
 * 24-bit bitmap of the control's pixel size, sends the parent WM_DRAWITEM with a device context on
 * it, and copies the result into rows of RGB from the top down. WritePpm saves such a picture as a
 * binary PPM.
 */
#include "platform/ui/sim/draw_control.h"

#include <string>

#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/ui/dialog_proc.h"
#include "platform/win/sim/host_files.h"

std::optional<ControlPicture> DrawControl(CDialog& dialog, int id) {
  CWnd* control = dialog.GetDlgItem(id);
  if (control == nullptr || control->GetParent() == nullptr) return std::nullopt;
  RECT r{};
  GetWindowRect(control->GetSafeHwnd(), &r);
  ControlPicture picture{r.right - r.left, r.bottom - r.top, {}};
  if (picture.width <= 0 || picture.height <= 0) return std::nullopt;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP surface = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dc == nullptr || surface == nullptr) {
    // Either of the two may have been created when the other failed, so each is released on its
    // own.
    if (surface) DeleteObject(surface);
    if (dc) DeleteDC(dc);
    return std::nullopt;
  }
  HGDIOBJ old = SelectObject(dc, surface);
  DRAWITEMSTRUCT item{ODT_BUTTON, static_cast<UINT>(id), 0, ODA_DRAWENTIRE, 0, control->GetSafeHwnd(), dc,
                      {0, 0, picture.width, picture.height}, 0};
  control->GetParent()->WindowProc(WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&item));

  // Bitmap rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and a stride of 16.
  const size_t stride = (static_cast<size_t>(picture.width) * 3 + 3) / 4 * 4;
  const auto* pixels = static_cast<const BYTE*>(bits);
  for (LONG y = 0; y < picture.height; ++y) {
    // The positive biHeight makes the bitmap bottom-up, so the picture's top row is the last one
    // in memory.
    const BYTE* row = pixels + static_cast<size_t>(picture.height - 1 - y) * stride;
    for (LONG x = 0; x < picture.width; ++x) {
      const BYTE* bgr = row + static_cast<size_t>(x) * 3;
      // The bitmap stores blue first; the picture wants red first.
      picture.rgb.insert(picture.rgb.end(), {bgr[2], bgr[1], bgr[0]});
    }
  }
  // The bitmap must leave the device context before it is deleted, and `bits` dies with it, so
  // this follows the copying.
  SelectObject(dc, old);
  DeleteObject(surface);
  DeleteDC(dc);
  return picture;
}

bool WritePpm(const ControlPicture& picture, const std::filesystem::path& path) {
  std::string bytes = "P6\n" + std::to_string(picture.width) + ' ' + std::to_string(picture.height) + "\n255\n";
  bytes.append(picture.rgb.begin(), picture.rgb.end());
  // A device or FIFO named as the file takes the picture as a stream.
  return WriteFileAtomically(path, bytes, SpecialFiles::WriteInto);
}
