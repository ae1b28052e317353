/*
 * Drives a simulated WMI service through its COM interfaces, from locator to services to
 * enumerator to object, and checks the answers against printers and devices put on a simulated
 * machine. The fixture brings COM and its security up before each test and takes them down after
 * it. A test adds the printers or devices it needs, calls Connect and then reads one property's
 * values through Query. The last test needs no COM and calls the LIKE pattern parser and matcher
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices/sim/plug_and_play.h"
#include "platform/devices/sim/wmi_sim.h"
#include "platform/devices/sim/wql.h"
#include "platform/devices/wbemcli.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/errors.h"
#include "platform/win/shell/com_runtime.h"
#include "platform/win/shell/com_security.h"
#include "platform/win/shell/sim/com_security_sim.h"
#include "platform/win/strings.h"
#include "platform/win/sim/testing.h"

namespace {

class Wmi : public ::testing::Test {
 protected:
  void SetUp() override {
    // CoInitializeSecurity takes effect once per process, so what the test before left must be
    // cleared first. The repeated call further down shows that a second one is refused.
    ResetComSecurityForTesting();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    ASSERT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                   RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr),
              S_OK);
    EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, 0, 3, nullptr, 0, nullptr), RPC_E_TOO_LATE);
    ASSERT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                               reinterpret_cast<void**>(&locator_)),
              S_OK);
  }
  // Runs even when SetUp stopped at a failed assertion, so both pointers are tested. The
  // interfaces are released before CoUninitialize ends COM.
  void TearDown() override {
    SimulateWmiFailure(WmiStep::Connect, S_OK);
    SimulateWmiFailure(WmiStep::Query, S_OK);
    if (services_) services_->Release();
    if (locator_) locator_->Release();
    CoUninitialize();
  }

  // Fills services_ without releasing what it held, so a caller that already has a connection must
  // release it and set it to null first.
  HRESULT Connect(const char16_t* space = u"ROOT\\CIMV2") {
    BSTR name = SysAllocString(space);
    HRESULT hr = locator_->ConnectServer(name, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services_);
    SysFreeString(name);
    if (SUCCEEDED(hr)) {
      EXPECT_EQ(CoSetProxyBlanket(services_, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                                  RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE),
                S_OK);
    }
    return hr;
  }

  // The values of a property over the query's results; the result code in hr.
  std::vector<std::u16string> Query(const std::u16string& wql, const char16_t* property, HRESULT* hr = nullptr) {
    std::vector<std::u16string> values;
    BSTR language = SysAllocString(u"WQL");
    BSTR text = SysAllocString(wql.c_str());
    IEnumWbemClassObject* results = nullptr;
    HRESULT answer = services_->ExecQuery(language, text, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                          nullptr, &results);
    SysFreeString(language);
    SysFreeString(text);
    // Stored before the early return, so a caller can tell a refused query from one without rows;
    // both give an empty list.
    if (hr) *hr = answer;
    if (FAILED(answer)) return values;
    for (;;) {
      IWbemClassObject* object = nullptr;
      ULONG returned = 0;
      results->Next(WBEM_INFINITE, 1, &object, &returned);
      if (returned == 0) break;
      VARIANT value;
      // Keeps the value at VT_EMPTY if Get fails, so the type test and VariantClear below still
      // work on a valid one.
      VariantInit(&value);
      EXPECT_EQ(object->Get(property, 0, &value, nullptr, nullptr), WBEM_S_NO_ERROR);
      if (value.vt == VT_BSTR) values.emplace_back(value.bstrVal, SysStringLen(value.bstrVal));
      VariantClear(&value);
      object->Release();
    }
    results->Release();
    return values;
  }

  // Built before SetUp and destroyed after TearDown, so the machine's root outlives the COM
  // pointers.
  ScopedMachineRoot root_;
  IWbemLocator* locator_ = nullptr;
  IWbemServices* services_ = nullptr;
};

TEST_F(Wmi, PnpEntitiesAndPrintersOfTheMachine) {
  // This one device makes four PnP entities. Its last argument, 12, comes back as USB012 in the
  // third id, the port the first printer is then put on.
  ASSERT_TRUE(PlugInDevice(MakeCompositePrinter(u"D471", u"004D", u"0001", u"P1", u"D4710LW", u"3E7D", 12)));
  ASSERT_TRUE(SpoolerAddPrinter({u"D4710LW", u"D4710LW", u"USB012", 0, {}}));
  ASSERT_TRUE(SpoolerAddPrinter({u"Office", u"D4710LW_NET", u"192.168.1.20", 0, {}}));
  ASSERT_EQ(Connect(), S_OK);
  const auto ids = Query(u"SELECT * FROM Win32_PnPEntity", u"DeviceID");
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids[2], u"USBPRINT\\D4710LW\\7&0001&0&USB012");
  EXPECT_EQ(Query(u"select * from win32_printer", u"DeviceID"), (std::vector<std::u16string>{u"D4710LW", u"Office"}));

  // A property the class lacks.
  BSTR language = SysAllocString(u"WQL"), text = SysAllocString(u"SELECT * FROM Win32_Printer");
  IEnumWbemClassObject* results = nullptr;
  ASSERT_EQ(services_->ExecQuery(language, text, 0, nullptr, &results), S_OK);
  IWbemClassObject* objects[3] = {};
  ULONG returned = 0;
  // Three objects are asked for and two exist, so the call hands over both and answers
  // WBEM_S_FALSE, which is not an error.
  EXPECT_EQ(results->Next(WBEM_INFINITE, 3, objects, &returned), WBEM_S_FALSE);
  ASSERT_EQ(returned, 2u);
  VARIANT value;
  EXPECT_EQ(objects[0]->Get(u"HardwareID", 0, &value, nullptr, nullptr), WBEM_E_NOT_FOUND);
  for (ULONG i = 0; i < returned; ++i) objects[i]->Release();
  results->Release();
  SysFreeString(language);
  SysFreeString(text);
}

TEST_F(Wmi, LikeWithWildcardsSetsAndEscapes) {
  // The results come back in this order of adding, and the expected lists below rely on it.
  for (const char16_t* name : {u"D4710LW", u"D4710LW_NET", u"D4710LWX", u"d4710lw (Copy 1)", u"O'Brien\\Desk", u"50%"}) {
    ASSERT_TRUE(SpoolerAddPrinter({name, name, u"USB001", 0, {}}));
  }
  ASSERT_EQ(Connect(), S_OK);
  // 'D4710LW_%' wants at least one more character, so D4710LW itself drops out, while [_] takes
  // the underscore literally. '%[A-Z]' ignores case and leaves out the names ending in ) and %. A
  // backslash in the query escapes the quote and itself, so O\'Brien\\% finds O'Brien\Desk. A
  // property the class lacks matches no row and is no error.
  struct Case {
    const char16_t* where;
    std::vector<std::u16string> names;
  } cases[] = {
      {u"drivername like 'D4710LW%'", {u"D4710LW", u"D4710LW_NET", u"D4710LWX", u"d4710lw (Copy 1)"}},
      {u"DriverName LIKE 'D4710LW_%'", {u"D4710LW_NET", u"D4710LWX", u"d4710lw (Copy 1)"}},
      {u"DriverName LIKE 'D4710LW[_]%'", {u"D4710LW_NET"}},
      {u"DriverName LIKE 'D4710LW[^_ ]'", {u"D4710LWX"}},
      {u"DriverName LIKE '%[A-Z]'", {u"D4710LW", u"D4710LW_NET", u"D4710LWX", u"O'Brien\\Desk"}},
      {u"DriverName LIKE 'O\\'Brien\\\\%'", {u"O'Brien\\Desk"}},
      {u"DriverName LIKE \"50[%]\"", {u"50%"}},
      {u"DriverName = 'd4710lw'", {u"D4710LW"}},
      {u"PortName LIKE '%'", {u"D4710LW", u"D4710LW_NET", u"D4710LWX", u"d4710lw (Copy 1)", u"O'Brien\\Desk", u"50%"}},
      {u"Missing LIKE '%'", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.where));
    HRESULT hr = E_FAIL;
    EXPECT_EQ(Query(u"SELECT * FROM Win32_Printer WHERE " + std::u16string(c.where), u"DeviceID", &hr), c.names);
    EXPECT_EQ(hr, S_OK);
  }
}

TEST_F(Wmi, RefusedQueriesAndFailingSteps) {
  EXPECT_EQ(Connect(u"ROOT\\DEFAULT"), WBEM_E_INVALID_NAMESPACE);
  ASSERT_EQ(Connect(u"root\\cimv2"), S_OK);
  // An unknown class has its own code; a missing FROM, an open quote, an unclosed set and words
  // after the condition all count as an invalid query.
  struct Case {
    const char16_t* query;
    HRESULT hr;
  } cases[] = {
      {u"SELECT * FROM Win32_Service", WBEM_E_INVALID_CLASS},
      {u"SELECT * Win32_Printer", WBEM_E_INVALID_QUERY},
      {u"SELECT * FROM Win32_Printer WHERE DriverName LIKE 'D4710LW", WBEM_E_INVALID_QUERY},
      {u"SELECT * FROM Win32_Printer WHERE DriverName LIKE 'D[4710'", WBEM_E_INVALID_QUERY},
      {u"SELECT * FROM Win32_Printer WHERE DriverName LIKE 'D' extra", WBEM_E_INVALID_QUERY},
      {u"SELECT Name, DriverName FROM Win32_Printer WHERE DriverName = ''", S_OK},
  };
  for (const Case& c : cases) {
    HRESULT hr = S_OK;
    Query(c.query, u"Name", &hr);
    EXPECT_EQ(hr, c.hr) << Utf16ToUtf8(c.query);
  }
  SimulateWmiFailure(WmiStep::Query, WBEM_E_FAILED);
  HRESULT hr = S_OK;
  Query(u"SELECT * FROM Win32_Printer", u"Name", &hr);
  EXPECT_EQ(hr, WBEM_E_FAILED);
  // Connect overwrites the pointer, so the old interface is released first; the null keeps
  // TearDown from releasing it twice.
  services_->Release();
  services_ = nullptr;
  SimulateWmiFailure(WmiStep::Connect, WBEM_E_FAILED);
  EXPECT_EQ(Connect(), WBEM_E_FAILED);
}

TEST(Wql, PatternsMatchAsTheLanguageSays) {
  // A ] straight after the [ is a member of the set, so []] matches ] while [] alone never closes.
  // A ^ negates only when something follows it: [^] is a set holding the caret.
  struct Case {
    const char16_t* pattern;
    const char16_t* text;
    bool matches;
  } cases[] = {
      {u"", u"", true},          {u"", u"a", false},        {u"%", u"", true},          {u"a%", u"A", true},
      {u"%b", u"aab", true},     {u"%b", u"aba", false},    {u"_", u"", false},         {u"a_c", u"abc", true},
      {u"[a-c]x", u"Bx", true},  {u"[^a-c]x", u"dx", true}, {u"[^a-c]x", u"ax", false}, {u"[%]", u"%", true},
      {u"[^]", u"^", true},      {u"%%a%%", u"xxaxx", true}, {u"[]]", u"]", true},
  };
  for (const Case& c : cases) {
    const auto pattern = ParseLikePattern(c.pattern);
    ASSERT_TRUE(pattern) << Utf16ToUtf8(c.pattern);
    EXPECT_EQ(LikeMatches(c.text, *pattern), c.matches) << Utf16ToUtf8(c.pattern) << " / " << Utf16ToUtf8(c.text);
  }
  EXPECT_FALSE(ParseLikePattern(u"[abc"));
  EXPECT_FALSE(ParseLikePattern(u"[]"));
}

}  // namespace
