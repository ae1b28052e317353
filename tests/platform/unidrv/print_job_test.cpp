// The host's side of a print job against a plug-in double that logs every
// call, hooks the document, page and band entries and hands them on to
// Unidrv's functions: the calling order, the bands and their pixels, the
// spool output, and a plug-in that fails or misbehaves.
#include "platform/unidrv/sim/print_job.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/unidrv/sim/gdiinfo.h"
#include "platform/unidrv/sim/plugin_host.h"
#include "platform/unidrv/sim/surface.h"
#include "platform/win/errors.h"
#include "platform/win/strings.h"

namespace {

struct Band {
  POINTL origin;
  SIZEL size;
  size_t wrongPixels;
};

// What the double logs and how it behaves; the hooks reach it through this.
struct PluginLog {
  std::vector<std::string> calls;
  std::vector<Band> bands;
  const DRVENABLEDATA* unidrv = nullptr;
  POINTL origin{};
  bool failEnablePDEV = false;
  bool hideEndOfPage = false;
  int failingBand = -1;  // the next-band call (from 0) that fails
  size_t whitePixels = 0;  // of the page surface at the send-page call
  size_t offCheckerboard = 0;  // one-bit pixels not white exactly where x + y is even, on the page
  ULONG bitsAfterEnable = 24;
  int pdev = 0;
  std::vector<const void*> bandBits;  // the surface's bits at each band's capture
  const void* endDocBits = nullptr;
};
PluginLog* g_log = nullptr;

std::string Point(const POINTL& p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// The page the test prints: black, white and colours that vary with the
// position, in diagonal stripes.
void PagePixel(LONG x, LONG y, BYTE* rgb) {
  switch ((x + y) % 3) {
    case 0:
      rgb[0] = rgb[1] = rgb[2] = 0;
      return;
    case 1:
      rgb[0] = rgb[1] = rgb[2] = 0xFF;
      return;
  }
  rgb[0] = static_cast<BYTE>(x);
  rgb[1] = static_cast<BYTE>(y);
  rgb[2] = 0x80;
}

class TestPage final : public PageSource {
 public:
  void Draw(const RECTL& area, BYTE* rows, LONG stride) override {
    for (LONG y = area.top; y < area.bottom; ++y)
      for (LONG x = area.left; x < area.right; ++x)
        PagePixel(x, y, rows + (y - area.top) * stride + (x - area.left) * 3);
  }
};

// The same page held whole, its rows laid out as the 24-bit surface's; it
// lends the rows of any area as wide as the page.
class LendingPage final : public PageSource {
 public:
  explicit LendingPage(SIZEL size)
      : width_(size.cx), stride_(SurfaceStride(size.cx, 24)), rows_(static_cast<size_t>(stride_) * size.cy) {
    TestPage().Draw({0, 0, size.cx, size.cy}, rows_.data(), stride_);
  }
  void Draw(const RECTL& area, BYTE* rows, LONG stride) override { TestPage().Draw(area, rows, stride); }
  BYTE* Rows(const RECTL& area, LONG stride) override {
    if (area.left != 0 || area.right != width_ || stride != stride_) return nullptr;
    return RowOf(area.top);
  }
  BYTE* RowOf(LONG y) { return rows_.data() + static_cast<size_t>(y) * stride_; }
  bool Holds(const void* bits) const { return bits >= rows_.data() && bits < rows_.data() + rows_.size(); }

 private:
  LONG width_;
  LONG stride_;
  std::vector<BYTE> rows_;
};

// Pixels of the band now in the surface that differ from the page.
size_t WrongPixels(SURFOBJ* pso, POINTL origin) {
  size_t wrong = 0;
  for (LONG y = 0; y < pso->sizlBitmap.cy; ++y) {
    const BYTE* row = static_cast<const BYTE*>(pso->pvBits) + y * pso->lDelta;
    for (LONG x = 0; x < pso->sizlBitmap.cx; ++x) {
      BYTE expected[3];
      PagePixel(origin.x + x, origin.y + y, expected);
      if (pso->iBitmapFormat == BMF_24BPP) {
        wrong += std::memcmp(row + 3 * x, expected, 3) != 0;
      } else if ((origin.x + x + origin.y + y) % 3 != 2) {  // black and white stay as they are
        bool white = (row[x / 8] >> (7 - x % 8)) & 1;
        wrong += white != (expected[0] == 0xFF);
      }
    }
  }
  return wrong;
}

// One-bit pixels of the surface, at origin on the page, that are not white
// exactly where x + y is even.
size_t OffCheckerboard(SURFOBJ* pso, POINTL origin) {
  size_t off = 0;
  for (LONG y = 0; pso->iBitmapFormat == BMF_1BPP && y < pso->sizlBitmap.cy; ++y)
    for (LONG x = 0; x < pso->sizlBitmap.cx; ++x) {
      const bool white = (static_cast<const BYTE*>(pso->pvBits)[y * pso->lDelta + x / 8] >> (7 - x % 8)) & 1;
      off += white != ((origin.x + x + origin.y + y) % 2 == 0);
    }
  return off;
}

template <class Fn>
Fn Unidrv(ULONG iFunc) {
  for (ULONG i = 0; i < g_log->unidrv->c; ++i)
    if (g_log->unidrv->pdrvfn[i].iFunc == iFunc) return FromPFN<Fn>(g_log->unidrv->pdrvfn[i].pfn);
  ADD_FAILURE() << "Unidrv has no function " << iFunc;
  return nullptr;
}

BOOL HookStartDoc(SURFOBJ* pso, LPWSTR name, DWORD jobId) {
  g_log->calls.push_back("StartDoc " + Utf16ToUtf8(name) + " " + std::to_string(jobId));
  PDEVOBJ devobj = DevObjOf(pso);
  char record[] = "start;";
  devobj->pDrvProcs->DrvWriteSpoolBuf(devobj, record, 6);
  return Unidrv<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(pso, name, jobId);
}
BOOL HookStartPage(SURFOBJ* pso) {
  g_log->calls.push_back("StartPage");
  return Unidrv<PFN_DrvStartPage>(INDEX_DrvStartPage)(pso);
}
BOOL HookStartBanding(SURFOBJ* pso, POINTL* pptl) {
  BOOL result = Unidrv<PFN_DrvStartBanding>(INDEX_DrvStartBanding)(pso, pptl);
  g_log->calls.push_back("StartBanding " + Point(*pptl));
  g_log->origin = *pptl;
  return result;
}
BOOL HookNextBand(SURFOBJ* pso, POINTL* pptl) {
  g_log->bands.push_back({g_log->origin, pso->sizlBitmap, WrongPixels(pso, g_log->origin)});
  g_log->bandBits.push_back(pso->pvBits);
  g_log->offCheckerboard += OffCheckerboard(pso, g_log->origin);
  BOOL result = Unidrv<PFN_DrvNextBand>(INDEX_DrvNextBand)(pso, pptl);
  if (g_log->hideEndOfPage && pptl->x == -1) *pptl = g_log->origin;
  g_log->calls.push_back("NextBand " + Point(*pptl));
  g_log->origin = *pptl;
  return static_cast<int>(g_log->bands.size()) - 1 == g_log->failingBand ? FALSE : result;
}
BOOL HookSendPage(SURFOBJ* pso) {
  g_log->calls.push_back("SendPage " + std::to_string(pso->sizlBitmap.cx) + "x" + std::to_string(pso->sizlBitmap.cy));
  g_log->bands.push_back({{0, 0}, pso->sizlBitmap, WrongPixels(pso, {0, 0})});
  g_log->offCheckerboard += OffCheckerboard(pso, {0, 0});
  g_log->whitePixels = 0;
  for (LONG y = 0; y < pso->sizlBitmap.cy; ++y)
    for (LONG x = 0; x < pso->sizlBitmap.cx; ++x)
      g_log->whitePixels += (static_cast<const BYTE*>(pso->pvBits)[y * pso->lDelta + x / 8] >> (7 - x % 8)) & 1;
  return Unidrv<PFN_DrvSendPage>(INDEX_DrvSendPage)(pso);
}
BOOL HookEndDoc(SURFOBJ* pso, FLONG fl) {
  g_log->calls.push_back(fl == ED_ABORTDOC ? "EndDoc aborted" : "EndDoc");
  g_log->endDocBits = pso->pvBits;
  return Unidrv<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(pso, fl);
}

DRVFN kHooks[] = {
    {INDEX_DrvStartDoc, ToPFN(&HookStartDoc)},         {INDEX_DrvStartPage, ToPFN(&HookStartPage)},
    {INDEX_DrvStartBanding, ToPFN(&HookStartBanding)}, {INDEX_DrvNextBand, ToPFN(&HookNextBand)},
    {INDEX_DrvEndDoc, ToPFN(&HookEndDoc)},             {INDEX_DrvSendPage, ToPFN(&HookSendPage)},
};

constexpr DWORD kPrivateSize = 16;

class PluginDouble final : public IPrintOemUni {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetInfo(DWORD, PVOID, DWORD, PDWORD) override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE DevMode(DWORD mode, POEMDMPARAM param) override {
    g_log->calls.push_back("DevMode " + std::to_string(mode));
    BYTE* out = static_cast<BYTE*>(param->pOEMDMOut);
    if (mode == OEMDM_SIZE) param->cbBufSize = kPrivateSize;
    if (mode == OEMDM_DEFAULT) std::memset(out, 'd', param->cbBufSize);
    if (mode == OEMDM_MERGE) std::memcpy(out, param->pOEMDMIn, param->cbBufSize);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnableDriver(DWORD version, DWORD, PDRVENABLEDATA pded) override {
    g_log->calls.push_back("EnableDriver " + std::to_string(version));
    *pded = {version, static_cast<ULONG>(std::size(kHooks)), kHooks};
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DisableDriver() override {
    g_log->calls.push_back("DisableDriver");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnablePDEV(PDEVOBJ pdevobj, PWSTR printer, ULONG, HSURF*, ULONG cjGdiInfo, GDIINFO* gdi,
                                       ULONG, DEVINFO*, DRVENABLEDATA* pded, PDEVOEM* pDevOem) override {
    g_log->calls.push_back("EnablePDEV " + Utf16ToUtf8(printer) + " " + std::to_string(gdi->ulHorzRes) + "x" +
                           std::to_string(gdi->ulVertRes) + (cjGdiInfo == sizeof(GDIINFO) ? "" : " short GDIINFO") +
                           (pdevobj->pOEMDM != nullptr ? " " + std::string(1, *static_cast<char*>(pdevobj->pOEMDM)) : ""));
    g_log->unidrv = pded;
    gdi->cBitsPixel = g_log->bitsAfterEnable;
    *pDevOem = g_log->failEnablePDEV ? nullptr : &g_log->pdev;
    return g_log->failEnablePDEV ? E_FAIL : S_OK;
  }
  HRESULT STDMETHODCALLTYPE DisablePDEV(PDEVOBJ) override {
    g_log->calls.push_back("DisablePDEV");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ResetPDEV(PDEVOBJ, PDEVOBJ) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetImplementedMethod(PSTR) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE DriverDMS(PVOID, PVOID, DWORD, PDWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CommandCallback(PDEVOBJ, DWORD, DWORD, PDWORD, INT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ImageProcessing(PDEVOBJ, PBYTE, PBITMAPINFOHEADER, PBYTE, DWORD, PIPPARAMS,
                                            PBYTE*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE FilterGraphics(PDEVOBJ, PBYTE, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Compression(PDEVOBJ, PBYTE, PBYTE, DWORD, DWORD, INT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE HalftonePattern(PDEVOBJ, PBYTE, DWORD, DWORD, DWORD, DWORD, PBYTE, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE MemoryUsage(PDEVOBJ, POEMMEMORYUSAGE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TTYGetInfo(PDEVOBJ, DWORD, PVOID, DWORD, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DownloadFontHeader(PDEVOBJ, PUNIFONTOBJ, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DownloadCharGlyph(PDEVOBJ, PUNIFONTOBJ, HGLYPH, PDWORD, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE TTDownloadMethod(PDEVOBJ, PUNIFONTOBJ, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OutputCharStr(PDEVOBJ, PUNIFONTOBJ, DWORD, DWORD, PVOID) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendFontCmd(PDEVOBJ, PUNIFONTOBJ, PFINVOCATION) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TextOutAsBitmap(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*,
                                            BRUSHOBJ*, POINTL*, MIX) override {
    return E_NOTIMPL;
  }
};

class PrintJobTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log_; }
  void TearDown() override { g_log = nullptr; }

  // A small custom paper: 10 x 20 mm is 224 x 448 dots at 600 dpi.
  PrintJobSetup Setup(bool landscape = false) {
    PrintJobSetup setup;
    setup.printerName = u"Office";
    setup.devmode.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    setup.devmode.dmPaperSize = DMPAPER_USER;
    setup.devmode.dmPaperWidth = 100;
    setup.devmode.dmPaperLength = 200;
    setup.devmode.dmPrintQuality = 600;
    setup.devmode.dmColor = DMCOLOR_COLOR;
    setup.bandSize = 200;
    return setup;
  }

  std::unique_ptr<PrintJob> Enable(PrintJobSetup setup) {
    std::string error;
    auto job = PrintJob::Enable(&plugin_, std::move(setup),
                                [this](const BYTE* bytes, DWORD size) { spooled_.append(bytes, bytes + size); }, &error);
    error_ = error;
    return job;
  }

  PluginLog log_;
  PluginDouble plugin_;
  std::string spooled_;
  std::string error_;
};

struct OrderCase {
  bool landscape;
  std::vector<std::string> banding;  // the calls of one page
  std::vector<Band> bands;
};

class HostOrder : public PrintJobTest, public ::testing::WithParamInterface<OrderCase> {};

// DevMode, EnableDriver and EnablePDEV; the document, its page and the
// page's bands until Unidrv hands back (-1, -1); then the device and the
// driver are disabled. Portrait pages are cut in strips of rows, landscape
// pages in strips of columns; the last strip is what is left.
TEST_P(HostOrder, FollowsUnidrv) {
  const OrderCase& c = GetParam();
  PrintJobSetup setup = Setup(c.landscape);
  setup.storedPrivate.assign(kPrivateSize, 's');
  {
    auto job = Enable(std::move(setup));
    ASSERT_NE(job, nullptr) << error_;
    TestPage page;
    EXPECT_TRUE(job->StartDoc(u"report.pdf", 7));
    EXPECT_TRUE(job->PrintPage(page));
    EXPECT_TRUE(job->EndDoc());
  }
  std::vector<std::string> expected = {"DevMode 1", "DevMode 2", "DevMode 4", "EnableDriver 65536",
                                       c.landscape ? "EnablePDEV Office 448x224 s" : "EnablePDEV Office 224x448 s",
                                       "StartDoc report.pdf 7"};
  expected.insert(expected.end(), c.banding.begin(), c.banding.end());
  expected.insert(expected.end(), {"EndDoc", "DisablePDEV", "DisableDriver"});
  EXPECT_EQ(log_.calls, expected);

  ASSERT_EQ(log_.bands.size(), c.bands.size());
  for (size_t i = 0; i < c.bands.size(); ++i) {
    SCOPED_TRACE("band " + std::to_string(i));
    EXPECT_EQ(Point(log_.bands[i].origin), Point(c.bands[i].origin));
    EXPECT_EQ(log_.bands[i].size.cx, c.bands[i].size.cx);
    EXPECT_EQ(log_.bands[i].size.cy, c.bands[i].size.cy);
    EXPECT_EQ(log_.bands[i].wrongPixels, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, HostOrder,
    ::testing::Values(OrderCase{false,
                                {"StartPage", "StartBanding (0,0)", "NextBand (0,200)", "NextBand (0,400)",
                                 "NextBand (-1,-1)"},
                                {{{0, 0}, {224, 200}, 0}, {{0, 200}, {224, 200}, 0}, {{0, 400}, {224, 48}, 0}}},
                      OrderCase{true,
                                {"StartPage", "StartBanding (0,0)", "NextBand (200,0)", "NextBand (400,0)",
                                 "NextBand (-1,-1)"},
                                {{{0, 0}, {200, 224}, 0}, {{200, 0}, {200, 224}, 0}, {{400, 0}, {48, 224}, 0}}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.landscape ? "Landscape" : "Portrait"; });

// A page that holds its rows as the surface would lends them instead of
// drawing them: the plug-in sees the same calls and pixels, the bands read
// in place at their own rows, and the surface's own memory is back once
// the page is done. Landscape bands are columns, which the page draws.
TEST_F(PrintJobTest, APageHoldingItsRowsLendsThemToTheBands) {
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    std::vector<std::vector<std::string>> calls;
    std::vector<std::vector<Band>> bands;
    LendingPage lending(landscape ? SIZEL{448, 224} : SIZEL{224, 448});
    TestPage drawing;
    for (PageSource* page : {static_cast<PageSource*>(&drawing), static_cast<PageSource*>(&lending)}) {
      log_ = {};
      {
        auto job = Enable(Setup(landscape));
        ASSERT_NE(job, nullptr) << error_;
        EXPECT_TRUE(job->StartDoc(u"report.pdf", 7));
        EXPECT_TRUE(job->PrintPage(*page));
        EXPECT_TRUE(job->EndDoc());
      }
      calls.push_back(log_.calls);
      bands.push_back(log_.bands);
    }
    EXPECT_EQ(calls[1], calls[0]);
    ASSERT_EQ(bands[1].size(), 3u);
    ASSERT_EQ(bands[1].size(), bands[0].size());
    for (size_t i = 0; i < bands[1].size(); ++i) {
      EXPECT_EQ(Point(bands[1][i].origin), Point(bands[0][i].origin));
      EXPECT_EQ(bands[1][i].wrongPixels, 0u);
      if (landscape) {
        EXPECT_FALSE(lending.Holds(log_.bandBits[i])) << "band " << i;
      } else {
        EXPECT_EQ(log_.bandBits[i], lending.RowOf(bands[1][i].origin.y)) << "band " << i;
      }
    }
    EXPECT_NE(log_.endDocBits, nullptr);
    EXPECT_FALSE(lending.Holds(log_.endDocBits));
  }
}

// A device the plug-in leaves at one bit per pixel, or a monochrome job,
// gets one-bit bands (a set bit is white) that Unidrv halftoned itself.
TEST_F(PrintJobTest, OneBitBandsKeepBlackAndWhite) {
  struct Case {
    ULONG bitsAfterEnable;
    SHORT dmColor;
  } cases[] = {{1, DMCOLOR_COLOR}, {24, DMCOLOR_MONOCHROME}};
  for (const Case& c : cases) {
    log_.bands.clear();
    log_.bitsAfterEnable = c.bitsAfterEnable;
    PrintJobSetup setup = Setup();
    setup.devmode.dmColor = c.dmColor;
    auto job = Enable(std::move(setup));
    ASSERT_NE(job, nullptr) << error_;
    EXPECT_EQ(job->BitsPerPixel(), 1u);
    TestPage page;
    EXPECT_TRUE(job->PrintPage(page));
    ASSERT_EQ(log_.bands.size(), 3u);
    for (const Band& band : log_.bands) EXPECT_EQ(band.wrongPixels, 0u);
  }
}

// Unbanded: the page is drawn whole into one one-bit surface (a set bit is
// white, whatever colour the device draws in) and handed over by the
// send-page call, without bands; a page that holds its rows is halftoned
// from them in place.
TEST_F(PrintJobTest, AnUnbandedPageIsDrawnWholeAndSent) {
  for (bool landscape : {false, true}) {
    for (bool lends : {false, true}) {
      SCOPED_TRACE(std::string(landscape ? "landscape" : "portrait") + (lends ? ", lent rows" : ", drawn"));
      log_ = {};
      PrintJobSetup setup = Setup(landscape);
      setup.unbanded = true;
      auto job = Enable(std::move(setup));
      ASSERT_NE(job, nullptr) << error_;
      EXPECT_EQ(job->BitsPerPixel(), 1u);
      TestPage drawing;
      LendingPage lending(landscape ? SIZEL{448, 224} : SIZEL{224, 448});
      EXPECT_TRUE(job->PrintPage(lends ? static_cast<PageSource&>(lending) : drawing));
      const std::string size = landscape ? "448x224" : "224x448";
      EXPECT_EQ(std::vector<std::string>(log_.calls.end() - 2, log_.calls.end()),
                (std::vector<std::string>{"StartPage", "SendPage " + size}));
      ASSERT_EQ(log_.bands.size(), 1u);
      EXPECT_EQ(log_.bands[0].wrongPixels, 0u);
    }
  }
}

class GrayPage final : public PageSource {
 public:
  void Draw(const RECTL& area, BYTE* rows, LONG stride) override {
    for (LONG y = 0; y < area.bottom - area.top; ++y) std::memset(rows + y * stride, 0x80, 3 * (area.right - area.left));
  }
};

// A device that gives no pattern of its own gets GDI's 8 x 8 ordered
// pattern, whose cells lie below 128 at even columns of even rows and odd
// columns of odd rows: mid-gray (128) comes out as a checkerboard from the
// page's top-left corner, half of it white, on an unbanded page and on
// one-bit bands of columns that start at odd columns.
TEST_F(PrintJobTest, MidGrayWithoutADevicePatternIsACheckerboard) {
  for (bool unbanded : {true, false}) {
    SCOPED_TRACE(unbanded ? "unbanded" : "one-bit bands");
    log_ = {};
    log_.bitsAfterEnable = 1;
    PrintJobSetup setup = Setup(!unbanded);
    setup.unbanded = unbanded;
    setup.bandSize = 99;
    auto job = Enable(std::move(setup));
    ASSERT_NE(job, nullptr) << error_;
    GrayPage page;
    EXPECT_TRUE(job->PrintPage(page));
    EXPECT_EQ(log_.bands.size(), unbanded ? 1u : 5u);
    EXPECT_EQ(log_.offCheckerboard, 0u);
    if (unbanded) {
      EXPECT_EQ(log_.whitePixels, 224u * 448u / 2);
    }
  }
}

// The plug-in's writes reach the job's output; the private DEVMODE is the
// plug-in's default with the printer's stored part merged and the
// application's choices over it.
TEST_F(PrintJobTest, SpoolsWritesAndBuildsThePrivateDevmode) {
  PrintJobSetup setup = Setup();
  setup.storedPrivate.assign(4, 's');
  setup.adjustPrivate = [](std::span<BYTE> privateDM) { privateDM[1] = 'a'; };
  auto job = Enable(std::move(setup));
  ASSERT_NE(job, nullptr) << error_;
  EXPECT_TRUE(job->StartDoc(u"", 1));
  EXPECT_EQ(spooled_, "start;");
  // The stored part is shorter than the plug-in's: the rest comes as zeros.
  std::string privateDM(job->PrivateDevmode().begin(), job->PrivateDevmode().end());
  EXPECT_EQ(privateDM, std::string("sass") + std::string(kPrivateSize - 4, '\0'));
}

// Spool writes through the driver services reach the device's output too;
// one without a device writes nothing and fails.
TEST(DriverServices, SpoolWritesReachTheDevicesOutput) {
  std::string spooled;
  UnidrvDevice device([&](const BYTE* bytes, DWORD size) { spooled.append(bytes, bytes + size); });
  HostDriverServices services;
  char record[] = "Event=EndOfJob;";
  DWORD written = 0;
  EXPECT_EQ(services.DrvWriteSpoolBuf(&device.devobj, record, 15, &written), S_OK);
  EXPECT_EQ(written, 15u);
  EXPECT_EQ(spooled, "Event=EndOfJob;");
  EXPECT_EQ(services.DrvWriteSpoolBuf(nullptr, record, 15, &written), E_FAIL);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(spooled, "Event=EndOfJob;");
}

// A device the plug-in does not enable leaves no job, and the driver it
// enabled is disabled again.
TEST_F(PrintJobTest, DeviceThePlugInRefusesLeavesNoJob) {
  log_.failEnablePDEV = true;
  EXPECT_EQ(Enable(Setup()), nullptr);
  EXPECT_NE(error_.find("enabled no device"), std::string::npos);
  EXPECT_EQ(log_.calls.back(), "DisableDriver");
  EXPECT_EQ(std::count(log_.calls.begin(), log_.calls.end(), "DisablePDEV"), 0);
}

// A plug-in that never passes the page's end on is not followed past the
// page's last band.
TEST_F(PrintJobTest, PageEndsAfterItsBandsWhateverThePlugInAnswers) {
  log_.hideEndOfPage = true;
  auto job = Enable(Setup());
  ASSERT_NE(job, nullptr) << error_;
  TestPage page;
  EXPECT_FALSE(job->PrintPage(page));
  EXPECT_EQ(log_.bands.size(), 3u);
}

// A hook that fails stops the job there: no band is drawn after it, and the
// document the application does not end is ended as aborted before the
// device is disabled.
TEST_F(PrintJobTest, AFailedBandStopsTheJobAndTheDocumentEndsAborted) {
  log_.failingBand = 1;
  {
    auto job = Enable(Setup());
    ASSERT_NE(job, nullptr) << error_;
    TestPage page;
    ASSERT_TRUE(job->StartDoc(u"report.pdf", 7));
    EXPECT_FALSE(job->PrintPage(page));
  }
  EXPECT_EQ(log_.bands.size(), 2u);
  const std::vector<std::string> end(log_.calls.end() - 7, log_.calls.end());
  EXPECT_EQ(end, (std::vector<std::string>{"StartPage", "StartBanding (0,0)", "NextBand (0,200)", "NextBand (0,400)",
                                           "EndDoc aborted", "DisablePDEV", "DisableDriver"}));
}

// The printable page is the paper rounded down to whole multiples of 32
// dots, turned for landscape; the capabilities say the same.
TEST(Gdiinfo, PrintablePageIsThePaperInWholeMultiplesOf32Dots) {
  struct Case {
    SHORT width, length, orientation;
    LONG dpi, cx, cy;
  } cases[] = {
      {2100, 2970, DMORIENT_PORTRAIT, 600, 4960, 7008},    {2100, 2970, DMORIENT_PORTRAIT, 1200, 9920, 14016},
      {2100, 2970, DMORIENT_LANDSCAPE, 600, 7008, 4960},   {2159, 2794, DMORIENT_PORTRAIT, 600, 5088, 6592},
      {1480, 2100, DMORIENT_PORTRAIT, 600, 3488, 4960},    {10, 10, DMORIENT_PORTRAIT, 600, 0, 0},
  };
  for (const Case& c : cases) {
    DEVMODEW dm{};
    dm.dmPaperWidth = c.width;
    dm.dmPaperLength = c.length;
    dm.dmOrientation = c.orientation;
    SIZEL page = PrintablePage(dm, c.dpi);
    EXPECT_EQ(page.cx, c.cx) << c.width << "x" << c.length << " at " << c.dpi;
    EXPECT_EQ(page.cy, c.cy) << c.width << "x" << c.length << " at " << c.dpi;
    GDIINFO gdi = UnidrvGdiInfo(dm, c.dpi);
    EXPECT_EQ(gdi.ulHorzRes, static_cast<ULONG>(c.cx));
    EXPECT_EQ(gdi.ulVertRes, static_cast<ULONG>(c.cy));
    EXPECT_EQ(gdi.ulLogPixelsX, static_cast<ULONG>(c.dpi));
    EXPECT_EQ(gdi.cBitsPixel, 1u);
  }
}

}  // namespace
