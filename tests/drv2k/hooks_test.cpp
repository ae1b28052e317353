// The hook table handed to Unidrv and the pass-through hooks: each plain
// hook reaches Unidrv's own function for its DDI index with its arguments
// unchanged and returns that function's answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "drv2k/com/enable.h"
#include "drv2k/com/hooks.h"
#include "platform/win/debug.h"
#include "platform/win/errors.h"
#include "platform/win/sim/debug_capture.h"
#include "platform/win/sim/testing.h"

namespace {

// One call as a fake received it. The arguments are widened to one integer type in parameter
// order, so calls of any signature can be compared as plain vectors.
struct Call {
  ULONG index;
  std::vector<uint64_t> args;
};
// Global because the fakes are plain static functions with no way to reach the fixture. SetUp and
// both Expect helpers empty it, so what it holds belongs to the call under test.
std::vector<Call> g_calls;
// What Unidrv's functions throw instead of answering, when set.
std::function<void()> g_raise;

// Used on both the sending and the receiving side, so a value compares equal only if it went
// through the hook unchanged. Pointers contribute their address and are not read through.
template <class T>
uint64_t Bits(T value) {
  if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<uintptr_t>(value);
  else
    return static_cast<uint64_t>(value);
}

// Unidrv's answer for a DDI index: recognisable and never a plain TRUE.
template <class R>
R AnswerFor(ULONG index) {
  // The index is part of the answer, so a hook that reached the wrong function would show:
  // DrvPaint, index 17, answers 1017, and DrvQueryFont, index 26, answers the pointer 0x701A.
  if constexpr (std::is_pointer_v<R>)
    return reinterpret_cast<R>(static_cast<uintptr_t>(0x7000 + index));
  else
    return static_cast<R>(1000 + index);
}

// Unidrv's function for one DDI index: records the call and answers.
template <ULONG Index, class Fn>
struct FakeUnidrv;
// Takes a PFN type apart into its return and parameter types, so that the fake has exactly the
// signature the hook calls. The primary template has no body, so any other kind of type fails to
// compile.
template <ULONG Index, class R, class... A>
struct FakeUnidrv<Index, R (*)(A...)> {
  static R Function(A... args) {
    // Raising comes before recording, so a call that throws leaves g_calls empty, which
    // ExpectFailure relies on.
    if (g_raise) g_raise();
    g_calls.push_back({Index, {Bits(args)...}});
    return AnswerFor<R>(Index);
  }
  static DRVFN Entry() { return {Index, ToPFN(&Function)}; }
};

// Built afresh for each caller, so a test may remove entries before handing the table to Enable.
std::vector<DRVFN> FullUnidrvTable() {
  return {
      FakeUnidrv<INDEX_DrvRealizeBrush, PFN_DrvRealizeBrush>::Entry(),
      FakeUnidrv<INDEX_DrvDitherColor, PFN_DrvDitherColor>::Entry(),
      FakeUnidrv<INDEX_DrvCopyBits, PFN_DrvCopyBits>::Entry(),
      FakeUnidrv<INDEX_DrvBitBlt, PFN_DrvBitBlt>::Entry(),
      FakeUnidrv<INDEX_DrvStretchBlt, PFN_DrvStretchBlt>::Entry(),
      FakeUnidrv<INDEX_DrvTextOut, PFN_DrvTextOut>::Entry(),
      FakeUnidrv<INDEX_DrvStrokePath, PFN_DrvStrokePath>::Entry(),
      FakeUnidrv<INDEX_DrvFillPath, PFN_DrvFillPath>::Entry(),
      FakeUnidrv<INDEX_DrvStrokeAndFillPath, PFN_DrvStrokeAndFillPath>::Entry(),
      FakeUnidrv<INDEX_DrvPaint, PFN_DrvPaint>::Entry(),
      FakeUnidrv<INDEX_DrvLineTo, PFN_DrvLineTo>::Entry(),
      FakeUnidrv<INDEX_DrvStartPage, PFN_DrvStartPage>::Entry(),
      FakeUnidrv<INDEX_DrvSendPage, PFN_DrvSendPage>::Entry(),
      FakeUnidrv<INDEX_DrvEscape, PFN_DrvEscape>::Entry(),
      FakeUnidrv<INDEX_DrvStartDoc, PFN_DrvStartDoc>::Entry(),
      FakeUnidrv<INDEX_DrvEndDoc, PFN_DrvEndDoc>::Entry(),
      FakeUnidrv<INDEX_DrvNextBand, PFN_DrvNextBand>::Entry(),
      FakeUnidrv<INDEX_DrvStartBanding, PFN_DrvStartBanding>::Entry(),
      FakeUnidrv<INDEX_DrvQueryFont, PFN_DrvQueryFont>::Entry(),
      FakeUnidrv<INDEX_DrvQueryFontTree, PFN_DrvQueryFontTree>::Entry(),
      FakeUnidrv<INDEX_DrvQueryFontData, PFN_DrvQueryFontData>::Entry(),
      FakeUnidrv<INDEX_DrvQueryAdvanceWidths, PFN_DrvQueryAdvanceWidths>::Entry(),
      FakeUnidrv<INDEX_DrvFontManagement, PFN_DrvFontManagement>::Entry(),
      FakeUnidrv<INDEX_DrvGetGlyphMode, PFN_DrvGetGlyphMode>::Entry(),
      FakeUnidrv<INDEX_DrvStretchBltROP, PFN_DrvStretchBltROP>::Entry(),
      FakeUnidrv<INDEX_DrvPlgBlt, PFN_DrvPlgBlt>::Entry(),
      FakeUnidrv<INDEX_DrvTransparentBlt, PFN_DrvTransparentBlt>::Entry(),
      FakeUnidrv<INDEX_DrvAlphaBlend, PFN_DrvAlphaBlend>::Entry(),
      FakeUnidrv<INDEX_DrvGradientFill, PFN_DrvGradientFill>::Entry(),
      // Entries the plug-in does not hook are passed over.
      {0, nullptr},
      {9, nullptr},
  };
}

// Owns a simulated device and calls the hooks through OEMHookFuncs. A test that calls into
// Unidrv's functions must run Enable first, since that is what gives the device its pdevOEM.
class Hooks : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    // The global outlives the fixture, so an exception source left by one test would otherwise
    // make the fakes throw in the next.
    g_raise = nullptr;
  }
  void TearDown() override {
    // Tests that only look at the hook table never call Enable and leave pdevOEM null.
    if (devobj.pdevOEM != nullptr) OEMDisablePDEV(&devobj);
  }

  // Hands the given functions to OEMEnablePDEV as Unidrv would. The vector is kept in the fixture,
  // so the entries stay valid after this call; an empty vector gives a count of zero.
  void Enable(std::vector<DRVFN> unidrv) {
    unidrvTable = std::move(unidrv);
    DRVENABLEDATA ded{0x10000, static_cast<ULONG>(unidrvTable.size()), unidrvTable.data()};
    devobj.dwSize = sizeof devobj;
    devobj.pdevOEM = OEMEnablePDEV(&devobj, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, &ded);
    ASSERT_NE(nullptr, devobj.pdevOEM);
    // A drawing hook gets only a surface, so the surface has to lead back to the device object.
    surface.dhpdev = reinterpret_cast<DHPDEV>(&devobj);
  }

  // The first argument locates the device: a surface of it, or its handle.
  template <class T>
  T DeviceArgument() {
    if constexpr (std::is_same_v<T, SURFOBJ*>)
      return &surface;
    else
      return reinterpret_cast<T>(&devobj);
  }

  // Distinct values for the other arguments.
  template <class T>
  static T Argument(uint64_t n) {
    // Each position gets its own value, so swapped arguments are noticed: position 2 gives the
    // pointer 0x10200 or the number 502. The pointers are made up and may be passed on but not
    // read through.
    if constexpr (std::is_pointer_v<T>)
      return reinterpret_cast<T>(static_cast<uintptr_t>(0x10000 + 0x100 * n));
    else
      return static_cast<T>(500 + n);
  }

  // The expected list and the real call both compute Argument from the same position numbers, so
  // they agree without storing the typed values. Numbering starts at 0 with the argument after the
  // device.
  template <class R, class First, class... Rest, size_t... I>
  R CallIndexed(R (*hook)(First, Rest...), std::vector<uint64_t>* args, std::index_sequence<I...>) {
    First first = DeviceArgument<First>();
    *args = {Bits(first), Bits(Argument<Rest>(I))...};
    return hook(first, Argument<Rest>(I)...);
  }

  // Calls the hook at a table position with distinct arguments; the hook
  // must be the table's entry for the expected DDI index.
  template <class R, class First, class... Rest>
  R CallHookAs(ULONG pos, ULONG ddiIndex, std::vector<uint64_t>* args) {
    EXPECT_EQ(ddiIndex, OEMHookFuncs[pos].iFunc) << "position " << pos;
    // The table stores the functions without their types, so the cast must restore the exact
    // signature before the call.
    auto hook = FromPFN<R (*)(First, Rest...)>(OEMHookFuncs[pos].pfn);
    return CallIndexed(hook, args, std::index_sequence_for<Rest...>{});
  }

  // A struct, because a function template cannot be partially specialised to split a PFN type. The
  // first parameter type it finds becomes the device argument, so a hook needs at least one
  // parameter.
  template <class Fn>
  struct Signature;
  template <class R, class... A>
  struct Signature<R (*)(A...)> {
    static R Call(Hooks* test, ULONG pos, ULONG ddiIndex, std::vector<uint64_t>* args) {
      return test->CallHookAs<R, A...>(pos, ddiIndex, args);
    }
  };

  template <class Fn>
  auto CallHook(ULONG pos, ULONG ddiIndex, std::vector<uint64_t>* args) {
    return Signature<Fn>::Call(this, pos, ddiIndex, args);
  }

  // Requires exactly one call to Unidrv, with the right index, arguments and answer. A hook that
  // called twice or altered its result would fail here.
  template <class Fn>
  void ExpectForwarded(ULONG pos, ULONG ddiIndex) {
    SCOPED_TRACE(::testing::Message() << "position " << pos << ", DDI index " << ddiIndex);
    g_calls.clear();
    std::vector<uint64_t> args;
    auto result = CallHook<Fn>(pos, ddiIndex, &args);
    // Stops here if nothing was recorded, because the next checks read the first element.
    ASSERT_EQ(1u, g_calls.size());
    EXPECT_EQ(ddiIndex, g_calls[0].index);
    EXPECT_EQ(args, g_calls[0].args);
    EXPECT_EQ(AnswerFor<decltype(result)>(ddiIndex), result);
  }

  // The failure value has a type of its own, so FALSE, 0u, nullptr or a constant can be passed and
  // is then cast to the hook's return type.
  template <class Fn, class R>
  void ExpectFailure(ULONG pos, ULONG ddiIndex, R failure) {
    SCOPED_TRACE(::testing::Message() << "position " << pos << ", DDI index " << ddiIndex);
    g_calls.clear();
    // Cleared first, so that an error found afterwards comes from this call.
    SetLastError(ERROR_SUCCESS);
    std::vector<uint64_t> args;
    auto result = CallHook<Fn>(pos, ddiIndex, &args);
    // Holds for both ways of failing: an empty position has no fake to call, and a throwing fake
    // leaves before it records.
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(static_cast<decltype(result)>(failure), result);
    // Compared only when a test has set an expected error; an absent Unidrv function is checked by
    // its answer alone.
    if (lastError) {
      EXPECT_EQ(*lastError, GetLastError());
    }
  }

  // Each plain hook answers its DDI entry's own failure.
  void ExpectEveryPlainHookToFail() {
    // Covers 22 of the 29 hooks; the six page hooks and brush realisation are tested apart. The
    // failure is not always zero: this entry and DrvGetGlyphMode answer with one of their ordinary
    // modes, and DrvQueryFontData with FD_ERROR.
    ExpectFailure<PFN_DrvDitherColor>(UD_DrvDitherColor, 13, DCR_HALFTONE);
    ExpectFailure<PFN_DrvCopyBits>(UD_DrvCopyBits, 19, FALSE);
    ExpectFailure<PFN_DrvBitBlt>(UD_DrvBitBlt, 18, FALSE);
    ExpectFailure<PFN_DrvStretchBlt>(UD_DrvStretchBlt, 20, FALSE);
    ExpectFailure<PFN_DrvTextOut>(UD_DrvTextOut, 23, FALSE);
    ExpectFailure<PFN_DrvStrokePath>(UD_DrvStrokePath, 14, FALSE);
    ExpectFailure<PFN_DrvFillPath>(UD_DrvFillPath, 15, FALSE);
    ExpectFailure<PFN_DrvStrokeAndFillPath>(UD_DrvStrokeAndFillPath, 16, FALSE);
    ExpectFailure<PFN_DrvPaint>(UD_DrvPaint, 17, FALSE);
    ExpectFailure<PFN_DrvLineTo>(UD_DrvLineTo, 31, FALSE);
    ExpectFailure<PFN_DrvEscape>(UD_DrvEscape, 24, 0u);
    ExpectFailure<PFN_DrvQueryFont>(UD_DrvQueryFont, 26, nullptr);
    ExpectFailure<PFN_DrvQueryFontTree>(UD_DrvQueryFontTree, 27, nullptr);
    ExpectFailure<PFN_DrvQueryFontData>(UD_DrvQueryFontData, 28, FD_ERROR);
    ExpectFailure<PFN_DrvQueryAdvanceWidths>(UD_DrvQueryAdvanceWidths, 53, FALSE);
    ExpectFailure<PFN_DrvFontManagement>(UD_DrvFontManagement, 47, 0u);
    ExpectFailure<PFN_DrvGetGlyphMode>(UD_DrvGetGlyphMode, 37, FO_GLYPHBITS);
    ExpectFailure<PFN_DrvStretchBltROP>(UD_DrvStretchBltROP, 69, FALSE);
    ExpectFailure<PFN_DrvPlgBlt>(UD_DrvPlgBlt, 70, FALSE);
    ExpectFailure<PFN_DrvTransparentBlt>(UD_DrvTransparentBlt, 74, FALSE);
    ExpectFailure<PFN_DrvAlphaBlend>(UD_DrvAlphaBlend, 71, FALSE);
    ExpectFailure<PFN_DrvGradientFill>(UD_DrvGradientFill, 68, FALSE);
  }

  // Declared first and so destroyed last; TearDown disables the device while it still exists.
  ScopedMachineRoot root;
  std::optional<DWORD> lastError;  // what each failing hook leaves, where it matters
  DEVOBJ devobj{};
  SURFOBJ surface{};
  std::vector<DRVFN> unidrvTable;
};

TEST_F(Hooks, EnableDriverHandsOverTheTableOf29Hooks) {
  DRVENABLEDATA ded{};
  EXPECT_TRUE(OEMEnableDriver(0x20000, sizeof ded, &ded));
  EXPECT_EQ(0x10000u, ded.iDriverVersion);
  EXPECT_EQ(29u, ded.c);
  // The plug-in hands out its own array, not a copy, so the positions used with OEMHookFuncs also
  // hold for the table Unidrv gets.
  EXPECT_EQ(OEMHookFuncs, ded.pdrvfn);
  for (ULONG pos = 0; pos < 29; ++pos) EXPECT_NE(nullptr, ded.pdrvfn[pos].pfn) << pos;
}

TEST_F(Hooks, PlainHooksReachUnidrvAtTheirOwnIndexWithTheirArguments) {
  Enable(FullUnidrvTable());
  ExpectForwarded<PFN_DrvDitherColor>(UD_DrvDitherColor, 13);
  ExpectForwarded<PFN_DrvCopyBits>(UD_DrvCopyBits, 19);
  ExpectForwarded<PFN_DrvBitBlt>(UD_DrvBitBlt, 18);
  ExpectForwarded<PFN_DrvStretchBlt>(UD_DrvStretchBlt, 20);
  ExpectForwarded<PFN_DrvTextOut>(UD_DrvTextOut, 23);
  ExpectForwarded<PFN_DrvStrokePath>(UD_DrvStrokePath, 14);
  ExpectForwarded<PFN_DrvFillPath>(UD_DrvFillPath, 15);
  ExpectForwarded<PFN_DrvStrokeAndFillPath>(UD_DrvStrokeAndFillPath, 16);
  ExpectForwarded<PFN_DrvPaint>(UD_DrvPaint, 17);
  ExpectForwarded<PFN_DrvLineTo>(UD_DrvLineTo, 31);
  ExpectForwarded<PFN_DrvEscape>(UD_DrvEscape, 24);
  ExpectForwarded<PFN_DrvQueryFont>(UD_DrvQueryFont, 26);
  ExpectForwarded<PFN_DrvQueryFontTree>(UD_DrvQueryFontTree, 27);
  ExpectForwarded<PFN_DrvQueryFontData>(UD_DrvQueryFontData, 28);
  ExpectForwarded<PFN_DrvQueryAdvanceWidths>(UD_DrvQueryAdvanceWidths, 53);
  ExpectForwarded<PFN_DrvFontManagement>(UD_DrvFontManagement, 47);
  ExpectForwarded<PFN_DrvGetGlyphMode>(UD_DrvGetGlyphMode, 37);
  ExpectForwarded<PFN_DrvStretchBltROP>(UD_DrvStretchBltROP, 69);
  ExpectForwarded<PFN_DrvPlgBlt>(UD_DrvPlgBlt, 70);
  ExpectForwarded<PFN_DrvTransparentBlt>(UD_DrvTransparentBlt, 74);
  ExpectForwarded<PFN_DrvAlphaBlend>(UD_DrvAlphaBlend, 71);
  ExpectForwarded<PFN_DrvGradientFill>(UD_DrvGradientFill, 68);
}

// Only the static table is read, so no device is enabled and none of these hooks is called.
TEST_F(Hooks, PageHooksSitAtTheirIndices) {
  const std::pair<HookPos, ULONG> pageHooks[] = {
      {UD_DrvStartPage, 33}, {UD_DrvSendPage, 32},   {UD_DrvStartDoc, 35},
      {UD_DrvEndDoc, 34},    {UD_DrvNextBand, 58},   {UD_DrvStartBanding, 57},
  };
  for (const auto& [pos, index] : pageHooks) EXPECT_EQ(index, OEMHookFuncs[pos].iFunc) << pos;
}

TEST_F(Hooks, BrushRealisationAnswersWithoutUnidrv) {
  Enable(FullUnidrvTable());
  std::vector<uint64_t> args;
  EXPECT_EQ(TRUE, CallHook<PFN_DrvRealizeBrush>(UD_DrvRealizeBrush, 12, &args));
  // The table does contain a fake for DrvRealizeBrush, so an empty record means the hook answered
  // by itself.
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Hooks, EscapeLogsUnidrvsAnswer) {
  Enable(FullUnidrvTable());
  DebugCapture capture;
  // The fake answers 1000 plus DrvEscape's index 24, which gives the 1024 expected here and in the
  // logged line.
  EXPECT_EQ(1024u, OEMEscape(&surface, 4100, 8, nullptr, 16, nullptr));
  std::vector<std::string> lines = capture.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("OEMUNI:  PFN_DrvEscape, uRet=1024, iEsc=4100, cjIn:8, cjOut:16 \r\n", lines.back());
}

TEST_F(Hooks, MissingUnidrvFunctionsFailInsteadOfCallingNothing) {
  // Unidrv without DrvLineTo: that position stays empty, the others are kept.
  std::vector<DRVFN> withoutLineTo = FullUnidrvTable();
  std::erase_if(withoutLineTo, [](const DRVFN& f) { return f.iFunc == INDEX_DrvLineTo; });
  Enable(withoutLineTo);
  auto* pdev = static_cast<POEMPDEV>(devobj.pdevOEM);
  // pfnUnidrv is indexed by hook position, not by DDI index.
  EXPECT_EQ(nullptr, pdev->pfnUnidrv[UD_DrvLineTo]);
  EXPECT_NE(nullptr, pdev->pfnUnidrv[UD_DrvPaint]);
  ExpectFailure<PFN_DrvLineTo>(UD_DrvLineTo, 31, FALSE);
  ExpectForwarded<PFN_DrvPaint>(UD_DrvPaint, 17);
}

TEST_F(Hooks, EveryPlainHookFailsWithItsDdiErrorWhenUnidrvHasNoFunction) {
  // Enabling must succeed even with no functions at all, as Enable asserts a device.
  Enable({});
  ExpectEveryPlainHookToFail();

  // A surface of no plug-in device fails the same way.
  SURFOBJ stranger{};
  // This surface has a null dhpdev and the next call has no surface at all; both must fail without
  // a device to look up.
  EXPECT_EQ(FALSE, OEMPaint(&stranger, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(FALSE, OEMPaint(nullptr, nullptr, nullptr, nullptr, 0));
}

// Nothing thrown under a hook reaches Unidrv, which cannot unwind it: the
// hook answers its DDI entry's failure, and the last error says why.
TEST_F(Hooks, WhatIsThrownUnderAHookEndsInItAsItsFailure) {
  Enable(FullUnidrvTable());
  // Running out of memory has its own error code; the other standard exception tried here ends as
  // an internal error.
  const std::pair<std::function<void()>, DWORD> thrown[] = {
      {[] { throw std::bad_alloc(); }, ERROR_NOT_ENOUGH_MEMORY},
      {[] { throw std::runtime_error("inside"); }, ERROR_INTERNAL_ERROR},
  };
  for (const auto& [raise, error] : thrown) {
    SCOPED_TRACE(error);
    g_raise = raise;
    // Setting this makes ExpectFailure check the last error as well, for every plain hook and both
    // exceptions.
    lastError = error;
    ExpectEveryPlainHookToFail();
  }
}

}  // namespace
