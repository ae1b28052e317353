// The COM pieces the plug-in interfaces stand on: identifiers compared as
// 16-byte blocks, their braced text, and the interlocked counts.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/unidrv/oemuni.h"
#include "platform/win/com.h"
#include "platform/win/strings.h"

namespace {

TEST(Com, IdentifierTextIsBracedUpperCaseHex) {
  WCHAR text[80] = {};
  EXPECT_EQ(39, StringFromGUID2(IID_IPrintOemUni, text, 80));
  EXPECT_EQ("{D67EBBF0-78BF-11D1-9480-00A0C90640B8}", Utf16ToUtf8(text));
  EXPECT_EQ(39, StringFromGUID2(IID_IUnknown, text, 39));
  EXPECT_EQ("{00000000-0000-0000-C000-000000000046}", Utf16ToUtf8(text));

  // One unit short of the terminator: nothing is written.
  WCHAR small[38];
  std::fill(std::begin(small), std::end(small), u'x');
  EXPECT_EQ(0, StringFromGUID2(IID_IClassFactory, small, 38));
  EXPECT_EQ(u'x', small[0]);
  EXPECT_EQ(0, StringFromGUID2(IID_IClassFactory, nullptr, 80));
}

TEST(Com, IdentifiersAreEqualOnlyWhenAllSixteenBytesAre) {
  EXPECT_TRUE(IsEqualGUID(IID_IPrintOemUni, IID_IPrintOemUni));
  EXPECT_FALSE(IsEqualGUID(IID_IPrintOemUni, IID_IPrintOemDriverUni));  // differ in Data1 only
  IID lastByte = IID_IUnknown;
  lastByte.Data4[7] ^= 1;
  EXPECT_FALSE(IsEqualIID(IID_IUnknown, lastByte));
  EXPECT_FALSE(IsEqualIID(IID_IUnknown, IID_IClassFactory));
}

TEST(Com, InterlockedCountsLoseNoStepAcrossThreads) {
  LONG volatile count = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&count] {
      for (int i = 0; i < 10000; ++i) {
        InterlockedIncrement(&count);
        InterlockedIncrement(&count);
        InterlockedDecrement(&count);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(40000, count);
  EXPECT_EQ(40001, InterlockedIncrement(&count));
  EXPECT_EQ(40000, InterlockedDecrement(&count));
}

}  // namespace
