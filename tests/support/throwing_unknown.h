// A host object whose every question throws what it is given, for the
// plug-ins' edge: what is thrown under one of their methods must end in it.
#pragma once

#include <functional>
#include <new>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "platform/win/com.h"
#include "platform/win/errors.h"

class ThrowingUnknown final : public IUnknown {
 public:
  explicit ThrowingUnknown(std::function<void()> raise) : raise_(std::move(raise)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override {
    raise_();
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

 private:
  std::function<void()> raise_;
};

// A plug-in handed a host that throws answers a failing HRESULT that says
// whether memory ran out, and sets the last error to match.
template <class Plugin>
void ExpectPublishingToAThrowingHostToFail(Plugin* plugin) {
  ThrowingUnknown noMemory([] { throw std::bad_alloc(); });
  EXPECT_EQ(E_OUTOFMEMORY, plugin->PublishDriverInterface(&noMemory));
  EXPECT_EQ(ERROR_NOT_ENOUGH_MEMORY, GetLastError());
  ThrowingUnknown broken([] { throw std::runtime_error("inside"); });
  EXPECT_EQ(E_UNEXPECTED, plugin->PublishDriverInterface(&broken));
  EXPECT_EQ(ERROR_INTERNAL_ERROR, GetLastError());
}
