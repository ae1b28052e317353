// Device contexts and drawing objects, deleted with DeleteDC and
// DeleteObject, and a selection that puts the context's previous object back
// (link the gdi facet). Declare a selection after the objects it selects, so
// that it ends first and no object is deleted while selected.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/holders/holder.h"

using DcHolder = Holder<HDC, DeleteDC>;
template <class Object>
using GdiObjectHolder = Holder<Object, DeleteObject>;

class SelectionHolder {
 public:
  SelectionHolder(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectionHolder() {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
  }
  SelectionHolder(const SelectionHolder&) = delete;
  SelectionHolder& operator=(const SelectionHolder&) = delete;

  bool Valid() const { return previous_ != nullptr; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};
