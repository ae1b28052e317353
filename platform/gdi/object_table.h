// The process's drawing objects and device contexts behind their handles
// (inside the facet only). A context holds what it has selected, so an
// object deleted while selected lives on until the context lets it go.
#pragma once

#include <memory>
#include <variant>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/pixels.h"

struct BrushObject {
  COLORREF color = 0;
  bool hollow = false;
};

struct BitmapObject {
  Pixels pixels;
  bool dibSection = false;
};

struct FontObject {
  LOGFONTW logFont{};
};

struct GdiObject {
  std::variant<BrushObject, BitmapObject, FontObject> value;
  bool stock = false;
};
using GdiObjectPtr = std::shared_ptr<GdiObject>;

struct Selection {
  HGDIOBJ handle = nullptr;
  GdiObjectPtr object;
};

struct DcState {
  bool information = false;  // answers questions, draws nothing
  bool memory = false;       // draws on the bitmap it has selected
  Selection bitmap;
  Selection font;
  Selection brush;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_TOP | TA_LEFT;
};
using DcPtr = std::shared_ptr<DcState>;

HGDIOBJ AddObject(GdiObject object);
// Null with ERROR_INVALID_HANDLE when the handle is unknown.
GdiObjectPtr FindObject(HGDIOBJ handle);
bool RemoveObject(HGDIOBJ handle);
// The stock object, made on first use.
Selection StockObject(int index);

HDC AddDc(DcState state);
// Null with ERROR_INVALID_HANDLE when the handle is unknown.
DcPtr FindDc(HDC dc);
bool RemoveDc(HDC dc);

template <class T>
T* ObjectAs(const GdiObjectPtr& object) {
  return object ? std::get_if<T>(&object->value) : nullptr;
}

// The pixels a context draws on; null for an information context.
Pixels* DrawingPixels(const DcState& dc);
