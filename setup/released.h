// An interface pointer that a COM call hands out, released when it goes.
#pragma once

template <class Interface>
struct Released {
  Released() = default;
  Released(const Released&) = delete;
  Released& operator=(const Released&) = delete;
  ~Released() {
    if (p) p->Release();
  }
  Interface* p = nullptr;
};
