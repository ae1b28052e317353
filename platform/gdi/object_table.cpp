/*
 * Keeps drawing objects and device contexts in one process-wide table, guarded by one mutex.
 * Entries are shared pointers: a lookup returns its own reference, so removing a handle ends
 * lookups but not the life of something still in use or selected. Stock objects are built on first
 * request and then live both in the handle map and in a map by index. New contexts start with the
 * stock font and brush, and memory contexts also with the shared default bitmap.
 */
#include "platform/gdi/object_table.h"

#include <map>
#include <mutex>

#include "platform/win/errors.h"
#include "platform/win/strings.h"

namespace {

struct Table {
  std::mutex lock;
  std::map<void*, GdiObjectPtr> objects;
  std::map<void*, DcPtr> dcs;
  std::map<int, Selection> stock;
  uintptr_t nextHandle = 0x40000;
};

Table& Objects() {
  static Table table;
  return table;
}

void* NextHandle(Table& table) {
  // One counter serves objects and contexts, so no two share a number. The first handle is
  // 0x40004, and numbers are not reused, so a deleted handle does not come to mean a newer object.
  // Callers hold the lock.
  table.nextHandle += 4;
  return reinterpret_cast<void*>(table.nextHandle);
}

GdiObject StockFont(LONG height, LONG weight) {
  FontObject font;
  font.logFont.lfHeight = height;
  font.logFont.lfWeight = weight;
  font.logFont.lfCharSet = ANSI_CHARSET;
  font.logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  CopyTerminated(std::u16string_view(u"MS Shell Dlg"), font.logFont.lfFaceName, LF_FACESIZE);
  return GdiObject{font, true};
}

// What a stock index stands for; the system font is drawn with the dialog
// face in its bold weight.
bool MakeStock(int index, GdiObject& object) {
  switch (index) {
    case WHITE_BRUSH: object = {BrushObject{RGB(255, 255, 255)}, true}; return true;
    case LTGRAY_BRUSH: object = {BrushObject{RGB(192, 192, 192)}, true}; return true;
    case GRAY_BRUSH: object = {BrushObject{RGB(128, 128, 128)}, true}; return true;
    case DKGRAY_BRUSH: object = {BrushObject{RGB(64, 64, 64)}, true}; return true;
    case BLACK_BRUSH: object = {BrushObject{RGB(0, 0, 0)}, true}; return true;
    case NULL_BRUSH: object = {BrushObject{0, true}, true}; return true;
    // The positive 16 asks for a cell of that height, while the -11 below asks for an em of 11
    // pixels.
    case SYSTEM_FONT: object = StockFont(16, FW_BOLD); return true;
    case DEFAULT_GUI_FONT: object = StockFont(-11, FW_NORMAL); return true;
    default: return false;
  }
}

}  // namespace

// A memory context's bitmap before any is selected: 1 × 1, shared.
constexpr int kDefaultBitmap = -1;

HGDIOBJ AddObject(GdiObject object) {
  Table& table = Objects();
  std::lock_guard guard(table.lock);
  void* handle = NextHandle(table);
  table.objects[handle] = std::make_shared<GdiObject>(std::move(object));
  return handle;
}

GdiObjectPtr FindObject(HGDIOBJ handle) {
  Table& table = Objects();
  std::lock_guard guard(table.lock);
  auto it = table.objects.find(handle);
  if (it == table.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

bool RemoveObject(HGDIOBJ handle) {
  Table& table = Objects();
  std::lock_guard guard(table.lock);
  auto it = table.objects.find(handle);
  if (it == table.objects.end()) return false;
  // Deleting a stock object reports success but leaves it in place. For others only the table's
  // reference goes; a context that has selected the object keeps it alive.
  if (!it->second->stock) table.objects.erase(it);
  return true;
}

Selection StockObject(int index) {
  Table& table = Objects();
  std::lock_guard guard(table.lock);
  auto found = table.stock.find(index);
  if (found != table.stock.end()) return found->second;
  GdiObject object;
  if (index == kDefaultBitmap) {
    object = {BitmapObject{Pixels(1, 1, true)}, true};
  } else if (!MakeStock(index, object)) {
    // An unknown index gives an empty selection and stores nothing.
    return {};
  }
  void* handle = NextHandle(table);
  Selection selection{handle, std::make_shared<GdiObject>(std::move(object))};
  // Entered under its handle as well, so that FindObject, and through it SelectObject, accepts
  // stock handles like any other.
  table.objects[handle] = selection.object;
  table.stock[index] = selection;
  return selection;
}

HDC AddDc(DcState state) {
  // The stock objects are fetched before the lock is taken, since StockObject locks the same mutex
  // and std::mutex cannot be locked twice by one thread.
  if (state.memory) state.bitmap = StockObject(kDefaultBitmap);
  state.font = StockObject(SYSTEM_FONT);
  state.brush = StockObject(WHITE_BRUSH);
  Table& table = Objects();
  std::lock_guard guard(table.lock);
  void* handle = NextHandle(table);
  table.dcs[handle] = std::make_shared<DcState>(std::move(state));
  return static_cast<HDC>(handle);
}

DcPtr FindDc(HDC dc) {
  Table& table = Objects();
  std::lock_guard guard(table.lock);
  auto it = table.dcs.find(dc);
  if (it == table.dcs.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

bool RemoveDc(HDC dc) {
  Table& table = Objects();
  std::lock_guard guard(table.lock);
  return table.dcs.erase(dc) == 1;
}

Pixels* DrawingPixels(const DcState& dc) {
  if (dc.information) return nullptr;
  // Also null when no bitmap is selected. The pointer leads into the selected object, so it is
  // good only while something holds that object.
  auto* bitmap = ObjectAs<BitmapObject>(dc.bitmap.object);
  return bitmap ? &bitmap->pixels : nullptr;
}
