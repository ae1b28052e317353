// WMI's objects over the device tree and the spooler's printers.
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/wmi_sim.h"
#include "platform/devices/sim/wql.h"
#include "platform/devices/wbemcli.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/errors.h"
#include "platform/win/shell/sim/shell_sim.h"
#include "platform/win/strings.h"

namespace {

// Guards g_failures, which SimulateWmiFailure can change while another thread is inside a WMI
// call.
std::mutex g_failuresLock;
// Holds just the steps set to something other than S_OK; a step without an entry runs normally.
std::map<WmiStep, HRESULT> g_failures;

// Reading does not consume the entry, so a simulated result repeats on each call until it is
// cleared. Callers compare with S_OK rather than test for failure, so a success code such as
// WBEM_S_FALSE also ends the step early.
HRESULT Failure(WmiStep step) {
  std::lock_guard lock(g_failuresLock);
  auto it = g_failures.find(step);
  return it == g_failures.end() ? S_OK : it->second;
}

// Reference counting and QueryInterface for one interface besides IUnknown.
template <typename Interface>
class ComObject : public Interface {
 public:
  explicit ComObject(const IID& iid) : iid_(iid) {}
  // Virtual because Release deletes through a ComObject pointer, while the interfaces' own
  // destructors are protected and not virtual.
  virtual ~ComObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, iid_)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    // The pointer handed out counts as a new reference, which the caller has to release.
    AddRef();
    *object = static_cast<Interface*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The decremented value is kept in a local: exactly one thread sees zero, and the member is
    // gone after the delete.
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }

 private:
  IID iid_;
  // Starts at one for the creator, so ConnectServer, ExecQuery and Next pass on a new object
  // without calling AddRef.
  std::atomic<ULONG> count_{1};
};

// One named value: text counts for CIM_STRING, number for the other types, and null overrides
// both.
struct Property {
  std::u16string name;
  CIMTYPE type = CIM_STRING;
  bool null = false;
  std::u16string text;
  LONG number = 0;
};
using Properties = std::vector<Property>;

class ClassObject final : public ComObject<IWbemClassObject> {
 public:
  explicit ClassObject(std::shared_ptr<const Properties> properties)
      : ComObject(IID_IWbemClassObject), properties_(std::move(properties)) {}

  HRESULT STDMETHODCALLTYPE Get(LPCWSTR name, LONG flags, VARIANT* value, CIMTYPE* type, LONG* flavor) override {
    if (!name || flags != 0) return WBEM_E_INVALID_PARAMETER;
    const auto it = std::find_if(properties_->begin(), properties_->end(),
                                 [&](const Property& p) { return EqualsNoCase(p.name, WideView(name)); });
    if (it == properties_->end()) return WBEM_E_NOT_FOUND;
    // The type is written before value is looked at, so a caller may pass a null value to ask only
    // whether a property exists and what type it has.
    if (type) *type = it->type;
    if (flavor) *flavor = 0;
    if (!value) return WBEM_S_NO_ERROR;
    // Whatever the VARIANT held is overwritten, not freed; a caller reusing one must clear it
    // first.
    VariantInit(value);
    if (it->null) {
      value->vt = VT_NULL;
    } else if (it->type == CIM_STRING) {
      value->vt = VT_BSTR;
      // The string is a fresh allocation that the caller frees, usually through VariantClear.
      value->bstrVal = SysAllocStringLen(it->text.data(), static_cast<UINT>(it->text.size()));
      if (!value->bstrVal) return E_OUTOFMEMORY;
    } else {
      // Unsigned numbers travel as VT_I4 too, while *type still reports CIM_UINT32.
      value->vt = VT_I4;
      value->lVal = it->number;
    }
    return WBEM_S_NO_ERROR;
  }

 private:
  // Shared with the enumerator, so an object stays usable after the enumerator is released.
  std::shared_ptr<const Properties> properties_;
};

// Walks a fixed result list; next_ is the index of the next object and never passes the end.
class Enumerator final : public ComObject<IEnumWbemClassObject> {
 public:
  explicit Enumerator(std::vector<std::shared_ptr<const Properties>> objects)
      : ComObject(IID_IEnumWbemClassObject), objects_(std::move(objects)) {}

  HRESULT STDMETHODCALLTYPE Reset() override {
    next_ = 0;
    return WBEM_S_NO_ERROR;
  }
  HRESULT STDMETHODCALLTYPE Next(LONG, ULONG count, IWbemClassObject** objects, ULONG* returned) override {
    if (!objects || !returned) return WBEM_E_INVALID_PARAMETER;
    *returned = 0;
    // Tested after *returned is zeroed and before next_ moves, so a simulated failure hands out
    // nothing and skips nothing.
    if (const HRESULT failure = Failure(WmiStep::Next); failure != S_OK) return failure;
    while (*returned < count && next_ < objects_.size()) objects[(*returned)++] = new ClassObject(objects_[next_++]);
    // With two objects left, a count of 3 gives two and WBEM_S_FALSE; a count of 2 gives
    // WBEM_S_NO_ERROR, and the end shows only on the following call.
    return *returned == count ? WBEM_S_NO_ERROR : WBEM_S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(LONG, ULONG count) override {
    const size_t left = objects_.size() - next_;
    // Clamped to what is left: skipping 5 with 2 left stops at the end and returns WBEM_S_FALSE.
    next_ += std::min<size_t>(count, left);
    return count <= left ? WBEM_S_NO_ERROR : WBEM_S_FALSE;
  }

 private:
  std::vector<std::shared_ptr<const Properties>> objects_;
  size_t next_ = 0;
};

Property Text(std::u16string name, std::u16string value) { return {std::move(name), CIM_STRING, false, std::move(value), 0}; }

// Copies the tree's values into properties, so a result is a snapshot that later device changes do
// not touch.
std::vector<Properties> PnpEntities() {
  std::vector<Properties> entities;
  for (const DeviceNode& node : LoadDeviceTree()) {
    if (!node.present) continue;
    // The driver's description wins; the device's own is the fallback while the former is empty.
    const std::u16string name = node.driverDescription.empty() ? node.description : node.driverDescription;
    entities.push_back({Text(u"DeviceID", node.instanceId), Text(u"PNPDeviceID", node.instanceId),
                        Text(u"Name", name), Text(u"Status", node.problem == kProblemNone ? u"OK" : u"Error"),
                        {u"ConfigManagerErrorCode", CIM_UINT32, false, {}, static_cast<LONG>(node.problem)}});
  }
  return entities;
}

std::vector<Properties> Printers() {
  std::vector<Properties> printers;
  for (const SpoolerPrinter& printer : SpoolerListPrinters()) {
    printers.push_back({Text(u"DeviceID", printer.name), Text(u"Name", printer.name),
                        Text(u"DriverName", printer.driverName), Text(u"PortName", printer.portName)});
  }
  return printers;
}

// Decides by the first string property with the condition's name. Numbers and nulls are passed
// over, so a condition on ConfigManagerErrorCode, or on an unknown name, keeps no object and
// raises no error.
bool Satisfies(const Properties& object, const WqlCondition& condition) {
  for (const Property& p : object) {
    if (!EqualsNoCase(p.name, condition.property) || p.null || p.type != CIM_STRING) continue;
    return condition.like ? LikeMatches(p.text, condition.pattern) : EqualsNoCase(p.text, condition.value);
  }
  return false;
}

class Services final : public ComObject<IWbemServices> {
 public:
  Services() : ComObject(IID_IWbemServices) {}

  HRESULT STDMETHODCALLTYPE ExecQuery(BSTR language, BSTR query, LONG, IWbemContext*,
                                      IEnumWbemClassObject** result) override {
    if (!result) return WBEM_E_INVALID_PARAMETER;
    *result = nullptr;
    // The language is checked before the simulated failure, the failure before the text, and the
    // class last; this order decides which error a caller sees when several apply.
    if (!EqualsNoCase(WideView(language), u"WQL")) return WBEM_E_INVALID_QUERY_TYPE;
    if (const HRESULT failure = Failure(WmiStep::Query); failure != S_OK) return failure;
    const std::optional<WqlQuery> parsed = ParseWql(WideView(query));
    if (!parsed) return WBEM_E_INVALID_QUERY;
    std::vector<Properties> objects;
    if (EqualsNoCase(parsed->className, u"Win32_PnPEntity")) objects = PnpEntities();
    else if (EqualsNoCase(parsed->className, u"Win32_Printer")) objects = Printers();
    else return WBEM_E_INVALID_CLASS;
    std::vector<std::shared_ptr<const Properties>> kept;
    for (Properties& object : objects) {
      if (!parsed->where || Satisfies(object, *parsed->where)) {
        // Moving the properties out is fine here because objects is dropped when the call ends.
        kept.push_back(std::make_shared<const Properties>(std::move(object)));
      }
    }
    *result = new Enumerator(std::move(kept));
    return WBEM_S_NO_ERROR;
  }
};

class Locator final : public ComObject<IWbemLocator> {
 public:
  Locator() : ComObject(IID_IWbemLocator) {}

  HRESULT STDMETHODCALLTYPE ConnectServer(BSTR networkResource, BSTR, BSTR, BSTR, LONG, BSTR, IWbemContext*,
                                          IWbemServices** services) override {
    if (!services) return WBEM_E_INVALID_PARAMETER;
    *services = nullptr;
    if (const HRESULT failure = Failure(WmiStep::Connect); failure != S_OK) return failure;
    std::u16string_view name = WideView(networkResource);
    // Strips the local machine prefix, four characters once unescaped, so "\\.\root\cimv2" and
    // "ROOT\CIMV2" both connect; another machine name stays in place and fails the comparison.
    if (name.starts_with(u"\\\\.\\")) name.remove_prefix(4);
    if (!EqualsNoCase(name, u"ROOT\\CIMV2")) return WBEM_E_INVALID_NAMESPACE;
    *services = new Services();
    return WBEM_S_NO_ERROR;
  }
};

// The locator is known to COM in every process that has this facet.
const bool g_registered = [] {
  RegisterComClass(CLSID_WbemLocator, [] { return static_cast<IUnknown*>(new Locator()); });
  return true;
}();

}  // namespace

// Sets the result a step returns from now on; S_OK removes the entry and restores normal
// behaviour.
void SimulateWmiFailure(WmiStep step, HRESULT result) {
  std::lock_guard lock(g_failuresLock);
  if (result == S_OK) g_failures.erase(step);
  else g_failures[step] = result;
}
