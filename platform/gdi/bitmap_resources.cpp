/*
 * Keeps bitmap pictures by module and resource id in one locked, process-wide map; registering a
 * key again replaces its picture, and lookups return a copy.
 */
#include "platform/gdi/sim/bitmap_resources.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/gdi/bitmap_resources_store.h"

namespace {

struct Store {
  std::mutex lock;
  std::map<std::pair<HINSTANCE, UINT>, BitmapPicture> pictures;
};

// Built on first use, so a registration made during static initialisation already finds it ready.
Store& Pictures() {
  static Store store;
  return store;
}

}  // namespace

void RegisterBitmapResource(HINSTANCE module, UINT id, LONG width, LONG height, std::vector<COLORREF> pixels) {
  Store& store = Pictures();
  std::lock_guard guard(store.lock);
  store.pictures[{module, id}] = BitmapPicture{width, height, std::move(pixels)};
}

std::optional<BitmapPicture> FindBitmapResource(HINSTANCE module, UINT id) {
  Store& store = Pictures();
  std::lock_guard guard(store.lock);
  auto it = store.pictures.find({module, id});
  if (it == store.pictures.end()) return std::nullopt;
  return it->second;
}
