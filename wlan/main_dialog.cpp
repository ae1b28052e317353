/*
 * Lets the user pick a printer model, read its WLAN settings as a station or as an access point,
 * and send changed ones. Picking a model loads its vid and pid from dev.ini, and every query, scan
 * and set uses them. A mode handler prepares the controls, runs its query and shows the reply or
 * the failure; a station reply leads on to a network scan. Set then sends what the controls hold,
 * according to m_mode, and falls back on values kept from the last reply where a control could not
 * represent them.
 */
#include "wlan/main_dialog.h"

#include <iterator>

#include "platform/ui/message_box.h"
#include "platform/win/format.h"
#include "platform/win/profile.h"
#include "platform/win/strings.h"
#include "wlan/app.h"
#include "wlan/dev_ini.h"
#include "wlan/language.h"
#include "wlan/model_list.h"
#include "wlan/result_store.h"
#include "wlan/wifi_protocol.h"
#include "wlan/wifi_protocol_scan.h"

namespace {

constexpr COLORREF kBackground = RGB(240, 248, 255);
constexpr size_t kNameLimit = 30;
constexpr size_t kNameReadLimit = 255;
// Index 0 is the address, 1 the mask and 2 the gateway. These three tables and the address arrays
// run in parallel, so their order must stay the same.
constexpr int kAddressCtrls[] = {kAddressCtrl, kMaskCtrl, kGatewayCtrl};
constexpr int kAddressLines[] = {kCurrentAddressLine, kCurrentMaskLine, kCurrentGatewayLine};
constexpr UINT kAddressLineTexts[] = {kTextCurrentAddress, kTextCurrentMask, kTextCurrentGateway};

// A status line: the text, a space and the reason, when there is one.
std::u16string TextWithReason(UINT text, UINT reason) {
  std::u16string line = LoadResourceString(text);
  if (reason) line += u" " + LoadResourceString(reason);
  return line;
}

// The status line of an address: its text, a colon unless the text ends in
// one already, and the dotted value (or the printer's own text of an address
// the tool could not read); cut to the line's buffer whatever the language
// library's text.
std::u16string AddressLine(UINT textId, const WifiAddress& v) {
  std::u16string text = LoadResourceString(textId);
  bool endsInColon = !text.empty() && (text.back() == u':' || text.back() == u'\uFF1A');
  std::u16string value = Utf8ToUtf16(AddressText(v));
  WCHAR line[300] = {};
  StringCchPrintfW(line, std::size(line), endsInColon ? u"%s%s" : u"%s:%s", text.c_str(), value.c_str());
  return line;
}

}  // namespace

Cradio_wizardDlg::Cradio_wizardDlg() : CDialogEx(IDD_RADIO_WIZARD_DIALOG) {
  // Comes from the current resource handle, which InitInstance points at the language library
  // before it constructs this dialog.
  m_hIcon = LoadIconW(AfxGetResourceHandle(), IDR_MAINFRAME);
  MapCommand(BN_CLICKED, kCancelButton, &Cradio_wizardDlg::OnBnClickedCancel);
  MapCommand(BN_CLICKED, kOkButton, &Cradio_wizardDlg::OnBnClickedOk);
  MapCommand(BN_CLICKED, kHiddenRefreshButton, &Cradio_wizardDlg::OnBnClickedOk);
  MapCommand(STN_CLICKED, kModelLabel, &Cradio_wizardDlg::OnShowDriverIp);
  MapCommand(BN_CLICKED, kSetButton, &Cradio_wizardDlg::OnBnClickedSet);
  MapCommand(BN_CLICKED, kClientRadio, &Cradio_wizardDlg::OnBnClickedClientMode);
  // Refresh shares the handler of the client radio, so it repeats the whole station query and not
  // just the scan; edits not yet sent are replaced by the printer's values.
  MapCommand(BN_CLICKED, kRefreshButton, &Cradio_wizardDlg::OnBnClickedClientMode);
  MapCommand(BN_CLICKED, kHotspotRadio, &Cradio_wizardDlg::OnBnClickedHotspotMode);
  MapCommand(BN_CLICKED, kStaticRadio, &Cradio_wizardDlg::OnBnClickedStaticIp);
  MapCommand(BN_CLICKED, kDhcpRadio, &Cradio_wizardDlg::OnBnClickedDhcp);
  MapCommand(BN_CLICKED, kShowPasswordCheck, &Cradio_wizardDlg::OnBnClickedShowPassword);
  MapCommand(EN_CHANGE, kNameEdit, &Cradio_wizardDlg::OnEnChangeName);
  MapCommand(CBN_SELCHANGE, kLanguageList, &Cradio_wizardDlg::OnCbnSelchangeLanguage);
  MapCommand(CBN_SELCHANGE, kModelList, &Cradio_wizardDlg::OnCbnSelchangeModel);
  MapCommand(CBN_SELCHANGE, kAuthList, &Cradio_wizardDlg::OnCbnSelchangeAuthMode);
}

void Cradio_wizardDlg::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kLanguageList, m_languageList);
  DDX_Control(pDX, kAccessPointList, m_accessPointList);
  DDX_Control(pDX, kRefreshButton, m_refreshButton);
  DDX_Control(pDX, kConfiguredEdit, m_configuredNetwork);
  DDX_Control(pDX, kModelList, m_modelList);
  DDX_Control(pDX, kHiddenRefreshButton, m_hiddenRefreshButton);
}

// ---- helpers over the controls; a template without a control is tolerated

void Cradio_wizardDlg::Enable(std::initializer_list<int> ids, bool enable) {
  for (int id : ids) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
  }
}

void Cradio_wizardDlg::Show(std::initializer_list<int> ids, bool show) {
  for (int id : ids) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

void Cradio_wizardDlg::SetText(int id, std::u16string_view text) { SetDlgItemTextW(id, text); }

void Cradio_wizardDlg::SetTextFromTable(int id, UINT textId) { SetText(id, LoadResourceString(textId)); }

std::u16string Cradio_wizardDlg::Text(int id) const { return GetDlgItemTextW(id); }

// Null both when the template has no such control and when the control is of another class, so
// callers have to test the result.
CIPAddressCtrl* Cradio_wizardDlg::AddressCtrl(int id) const { return dynamic_cast<CIPAddressCtrl*>(GetDlgItem(id)); }

// Without the control the result is 0.0.0.0.
IpAddress Cradio_wizardDlg::ReadAddress(int id) const {
  IpAddress address{};
  if (CIPAddressCtrl* ctrl = AddressCtrl(id)) ctrl->GetAddress(address[0], address[1], address[2], address[3]);
  return address;
}

std::array<WifiAddress, 3> Cradio_wizardDlg::AddressesToSend() const {
  std::array<WifiAddress, 3> addresses;
  for (size_t i = 0; i < addresses.size(); ++i) {
    const CIPAddressCtrl* ctrl = AddressCtrl(kAddressCtrls[i]);
    bool untouched = !ctrl || ctrl->IsBlank();
    // ShowAddresses leaves a control blank when the printer's address has no four parts. As long
    // as it is still blank, the reported value itself goes back to the printer; once something is
    // typed, or when the report did have four parts, the control decides.
    addresses[i] = untouched && !m_reportedAddresses[i].parts ? m_reportedAddresses[i] : ReadAddress(kAddressCtrls[i]);
  }
  return addresses;
}

void Cradio_wizardDlg::ShowAddresses(const std::array<WifiAddress, 3>& addresses) {
  for (size_t i = 0; i < addresses.size(); ++i) {
    const WifiAddress& v = addresses[i];
    if (CIPAddressCtrl* ctrl = AddressCtrl(kAddressCtrls[i])) {
      // An address that is no four parts has no place in the control: it stays blank.
      if (v.parts) ctrl->SetAddress((*v.parts)[0], (*v.parts)[1], (*v.parts)[2], (*v.parts)[3]);
      else ctrl->ClearAddress();
    }
    // Written in both cases, so a value the control cannot hold can still be read here.
    SetText(kAddressLines[i], AddressLine(kAddressLineTexts[i], v));
  }
}

void Cradio_wizardDlg::ResetAddressLines() {
  // Puts back the bare labels, so that no address from an earlier reply stays on display.
  for (size_t i = 0; i < 3; ++i) SetTextFromTable(kAddressLines[i], kAddressLineTexts[i]);
}

void Cradio_wizardDlg::ClearAddresses() {
  for (int id : kAddressCtrls) {
    if (CIPAddressCtrl* ctrl = AddressCtrl(id)) ctrl->ClearAddress();
  }
}

// ---- start-up

BOOL Cradio_wizardDlg::OnInitDialog() {
  // Has to come first: the base class runs DoDataExchange, which binds the list members used
  // below.
  CDialogEx::OnInitDialog();
  SetText(kNameEdit, u"");
  SetText(kPasswordEdit, u"");
  // Nothing can be entered until a printer has answered; the reply handlers enable what their mode
  // needs.
  Enable({kAddressCtrl, kMaskCtrl, kGatewayCtrl, kDriverAddressCtrl, kNameEdit, kPasswordEdit, kDhcpRadio,
          kStaticRadio, kShowPasswordCheck, kAuthList, kEncryptionList},
         false);
  Show({kAccessPointList, kRefreshButton}, false);

  std::u16string aboutItem = LoadResourceString(kTextAboutItem);
  if (CMenu* menu = GetSystemMenu(FALSE); menu && !aboutItem.empty()) {
    menu->AppendMenuW(MF_SEPARATOR);
    menu->AppendMenuW(MF_STRING, IDM_ABOUTBOX, aboutItem.c_str());
  }
  // Sets the large icon, and the next call the small one.
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  SetBackgroundColor(kBackground);
  if (auto* password = dynamic_cast<CEdit*>(GetDlgItem(kPasswordEdit))) password->SetPasswordChar(u'*');

  if (m_languageList) {
    for (int i = 0; i < kLanguageListSize; ++i) m_languageList->AddString(LanguageListName(i));
    // A stored number outside the range shows as English: 9 is normalised to 2, which is index 1.
    m_languageList->SetCurSel(LanguageListIndex(ReadStoredLanguage()));
  }

  m_models = BuildModelList();
  if (m_modelList) {
    m_modelList->ResetContent();
    for (const auto& model : m_models) m_modelList->AddString(model);
    // With no models this text is the only entry. OnCbnSelchangeModel recognises it by comparing
    // the text, so both places must load the same string.
    if (m_models.empty()) m_modelList->AddString(LoadResourceString(kTextNoDevice));
    m_modelList->SetCurSel(0);
  }
  // Selecting an entry from code sends no CBN_SELCHANGE, so the handler is called directly to set
  // up the first model.
  OnCbnSelchangeModel();
  return TRUE;
}

void Cradio_wizardDlg::OnSysCommand(UINT id, LPARAM lParam) {
  // Windows uses the low four bits of a system command id internally, so they are masked off
  // before the comparison.
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg about;
    about.DoModal();
    return;
  }
  CDialogEx::OnSysCommand(id, lParam);
}

void Cradio_wizardDlg::OnBnClickedCancel() { CDialogEx::OnCancel(); }

// Enter and the hidden OK and refresh buttons do nothing: only Cancel closes.
void Cradio_wizardDlg::OnBnClickedOk() {}

// ---- model and language

void Cradio_wizardDlg::OnCbnSelchangeModel() {
  // Another model is another printer: nothing of the last mode carries over.
  m_mode = Mode::None;
  // Clears the marks of the client to hotspot range before it sets the given button.
  CheckRadioButton(kClientRadio, kHotspotRadio, kNoModeRadio);
  Enable({kNetworkLabel, kConfiguredLabel, kPasswordLabel, kAuthLabel}, false);
  Show({kAuthLabel}, false);
  SetText(kNameEdit, u"");
  Enable({kNameEdit}, false);
  Show({kNameEdit}, true);
  // Empties m_networks along with the list, so ChosenNetwork cannot return a network found through
  // the previous printer.
  FillNetworkList({});
  Show({kAccessPointList}, false);
  SetText(kConfiguredEdit, u"");
  Enable({kConfiguredEdit}, false);
  SetText(kPasswordEdit, u"");
  Enable({kPasswordEdit}, false);
  Show({kRefreshButton, kAuthList}, false);
  CheckDlgButton(kShowPasswordCheck, BST_UNCHECKED);
  // Set stays disabled from here until ShowStationReply or ShowAccessPointReply enables it.
  Enable({kShowPasswordCheck, kSetButton, kDhcpRadio, kStaticRadio}, false);
  ClearAddresses();
  Enable({kAddressCtrl, kMaskCtrl, kGatewayCtrl}, false);
  if (auto* password = dynamic_cast<CEdit*>(GetDlgItem(kPasswordEdit))) {
    password->SetPasswordChar(u'*');
    password->SetFocus();
  }

  SetTextFromTable(kStatusLine, kTextWelcome);
  ResetAddressLines();

  std::u16string model = m_modelList ? m_modelList->GetLBText(m_modelList->GetCurSel()) : std::u16string();
  // The placeholder entry leaves both mode radios disabled, so no query can start without a model.
  bool realModel = model != LoadResourceString(kTextNoDevice);
  Enable({kClientRadio, kHotspotRadio}, realModel);
  if (realModel) {
    // The model's name in the list is also its section name in dev.ini.
    m_vid = ReadDevIniString(model.c_str(), u"vid");
    m_pid = ReadDevIniString(model.c_str(), u"pid");
  }
  Invalidate();
}

void Cradio_wizardDlg::OnCbnSelchangeLanguage() {
  int index = m_languageList ? m_languageList->GetCurSel() : CB_ERR;
  int language = LanguageAtListIndex(index);
  // Compares with the raw stored number. With 9 stored the list shows English, yet choosing
  // English (2) counts as a change and gets written.
  if (language == ReadStoredLanguage()) return;
  WCHAR value[16] = {};
  StringCchPrintfW(value, std::size(value), u"%d", language);
  if (!WriteDevIniString(u"Language", u"WifiPrep", value)) {
    // Started again, the tool would read the old language: it stays, and says why.
    MessageBoxW(LoadResourceString(kTextLanguageNotStored).c_str(), u"", MB_OK);
    if (m_languageList) m_languageList->SetCurSel(LanguageListIndex(ReadStoredLanguage()));
    return;
  }
  // Must follow the write, because the new instance reads its language from dev.ini at start-up.
  // Closing the dialog afterwards lets InitInstance return, which ends this instance.
  if (Cradio_wizardApp* app = GetWifiApp()) app->Restart();
  m_restartRequested = true;
  EndDialog(IDCANCEL);
}

// ---- input rules

void Cradio_wizardDlg::OnBnClickedStaticIp() {
  Enable({kAddressCtrl, kMaskCtrl, kGatewayCtrl, kAddressLabel, kMaskLabel, kGatewayLabel, kCurrentAddressLine,
          kCurrentMaskLine, kCurrentGatewayLine},
         true);
  // In client mode this flag, not the radio button, tells Set which kind of address to send, so
  // the two have to change together.
  m_staticAddress = true;
}

void Cradio_wizardDlg::OnBnClickedDhcp() {
  Enable({kAddressCtrl, kMaskCtrl, kGatewayCtrl, kAddressLabel, kMaskLabel, kGatewayLabel, kCurrentAddressLine,
          kCurrentMaskLine, kCurrentGatewayLine},
         false);
  // Set still passes the three addresses along with this flag, but does not show them as the new
  // ones after a success.
  m_staticAddress = false;
}

void Cradio_wizardDlg::OnBnClickedShowPassword() {
  auto* password = dynamic_cast<CEdit*>(GetDlgItem(kPasswordEdit));
  if (!password) return;
  // Character 0 turns masking off and shows the password as typed.
  password->SetPasswordChar(IsDlgButtonChecked(kShowPasswordCheck) == BST_CHECKED ? 0 : u'*');
  password->SetFocus();
}

void Cradio_wizardDlg::OnCbnSelchangeAuthMode() {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kAuthList));
  m_authSelection = list ? list->GetCurSel() : kAuthSelectionOpen;
  if (m_authSelection != kAuthSelectionOpen) {
    Enable({kPasswordEdit}, true);
    SetText(kPasswordEdit, m_savedPassword);
    Enable({kShowPasswordCheck}, true);
    return;
  }
  // The password is saved before the edit is emptied, so that a later choice of a protected mode
  // can put it back. In the other order an empty text would be saved.
  m_savedPassword = Text(kPasswordEdit);
  SetText(kPasswordEdit, u"");
  Enable({kPasswordEdit, kShowPasswordCheck}, false);
}

void Cradio_wizardDlg::OnEnChangeName() {
  std::u16string name = Text(kNameEdit).substr(0, kNameReadLimit);
  // Lengths are in UTF-16 units, so a Cyrillic letter counts as one. A name of 35 is cut to 30
  // after the warning; if writing it back raises another change notification, that call ends here,
  // since 30 is within the limit.
  if (name.size() <= kNameLimit) return;
  MessageBoxW(u"Name is too long!", u"Warning", MB_OK);
  SetText(kNameEdit, name.substr(0, kNameLimit));
}

void Cradio_wizardDlg::OnShowDriverIp() {
  WCHAR address[32] = {};
  // Reads the Windows profile (win.ini), not dev.ini. The buffer holds at most 31 characters.
  GetProfileStringW(kWlanProfileSection, kPortInUseKey, u"", address, 32);
  if (address[0]) {
    SetText(kDriverAddressCtrl, address);
  } else {
    MessageBoxW(LoadResourceString(kTextNoNetworkDriver).c_str(), u"", MB_OK);
  }
  Enable({kDriverAddressCtrl}, false);
}

// ---- the two modes and their queries

void Cradio_wizardDlg::OnBnClickedClientMode() {
  // The controls are prepared before the query, so the previous mode's name and password are gone
  // whatever the outcome.
  EnterClientMode();
  RunQuery(&QueryStation, &Cradio_wizardDlg::ShowStationReply);
}

// The query of a mode and what the dialog shows after it.
template <class Result, class Params>
void Cradio_wizardDlg::RunQuery(Result (*query)(const WCHAR*, const WCHAR*),
                                void (Cradio_wizardDlg::*showReply)(const Params&)) {
  // A result type fits when it has status, reason and params; Params is deduced from the member
  // function passed in. The parameters are used only after the two failure states have been ruled
  // out, and the redraw at the end covers all three outcomes.
  Result result = query(m_vid.c_str(), m_pid.c_str());
  if (result.status == ExchangeStatus::PrinterNotFound) {
    ShowPrinterNotFound();
  } else if (result.status == ExchangeStatus::Failed) {
    ShowQueryFailure(result.reason);
  } else {
    (this->*showReply)(result.params);
  }
  Invalidate();
}

void Cradio_wizardDlg::EnterClientMode() {
  // Stays set even if the query fails. The failure path disables Set, so the mode is not acted on
  // until a reply has arrived.
  m_mode = Mode::Client;
  Enable({kDriverAddressCtrl}, false);
  SetText(kNameEdit, u"");
  SetText(kPasswordEdit, u"");
  Enable({kDhcpRadio, kStaticRadio}, true);
  Show({kAccessPointList, kRefreshButton, kConfiguredLabel, kConfiguredEdit}, true);
  Show({kNameEdit, kAuthLabel, kAuthList}, false);
  SetTextFromTable(kNetworkLabel, kTextAvailableWlans);
  // The address fields stay hidden while the query runs. A reply shows them filled, a failure
  // shows them blank and disabled.
  Show({kCurrentAddressLine, kCurrentMaskLine, kCurrentGatewayLine, kAddressCtrl, kMaskCtrl, kGatewayCtrl}, false);
}

void Cradio_wizardDlg::ShowStationReply(const StationParams& params) {
  SetText(kConfiguredEdit, params.ssid);
  SetText(kPasswordEdit, params.password);
  // "S" means static and "D" DHCP; any other text leaves the radios and m_staticAddress as they
  // were. The click handlers are called directly, because checking a radio button from code sends
  // no click.
  if (params.mode == u"S") {
    CheckRadioButton(kDhcpRadio, kStaticRadio, kStaticRadio);
    OnBnClickedStaticIp();
  } else if (params.mode == u"D") {
    CheckRadioButton(kDhcpRadio, kStaticRadio, kDhcpRadio);
    OnBnClickedDhcp();
  }
  // Kept so that AddressesToSend can return an address that the controls cannot show.
  m_reportedAddresses = {params.address, params.mask, params.gateway};
  ShowAddresses(m_reportedAddresses);
  // The address controls are left out on purpose of this list: the static or DHCP handler above
  // has already set their state.
  Enable({kNetworkLabel, kPasswordLabel, kAuthLabel, kNameEdit, kPasswordEdit, kAuthList, kOkButton, kSetButton,
          kDhcpRadio, kStaticRadio, kShowPasswordCheck},
         true);
  Show({kCurrentAddressLine, kCurrentMaskLine, kCurrentGatewayLine, kAddressCtrl, kMaskCtrl, kGatewayCtrl}, true);
  // Comes last, so the printer's settings are already in the controls during the long scan.
  ScanAccessPoints();
}

void Cradio_wizardDlg::FillNetworkList(std::vector<ListedNetwork> networks) {
  // Entry i of the list belongs to m_networks[i], and ChosenNetwork depends on that. A list that
  // sorted its entries would make it return the wrong network.
  m_networks = std::move(networks);
  if (!m_accessPointList) return;
  m_accessPointList->ResetContent();
  for (const auto& network : m_networks) m_accessPointList->AddString(network.name);
  // The first network becomes the selection without any action by the user, so Set sends it unless
  // another is picked.
  if (m_accessPointList->GetCount() > 0) m_accessPointList->SetCurSel(0);
}

std::string Cradio_wizardDlg::ChosenNetwork() const {
  int chosen = m_accessPointList ? m_accessPointList->GetCurSel() : CB_ERR;
  // No selection (CB_ERR, which is -1) or an index past the stored networks gives an empty string.
  // Otherwise the entry's bytes are returned, not the name shown in the list.
  if (chosen < 0 || static_cast<size_t>(chosen) >= m_networks.size()) return {};
  return m_networks[static_cast<size_t>(chosen)].bytes;
}

void Cradio_wizardDlg::ScanAccessPoints() {
  // Emptied before the scan, so that no networks from an earlier one remain if the printer is not
  // found or no list comes back.
  FillNetworkList({});
  // The scan may take half a minute: say so while it runs.
  SetTextFromTable(kStatusLine, kTextSearchingWlan);
  ScanResult scan = RunAccessPointScan(m_vid.c_str(), m_pid.c_str());
  if (!scan.printerFound) {
    MessageBoxW(LoadResourceString(kTextPrinterNotConnected).c_str(), u"", MB_OK);
    SetTextFromTable(kStatusLine, kTextNoPrinterDevice);
    Invalidate();
    return;
  }
  if (scan.listFilled) FillNetworkList(std::move(scan.networks));
  MessageBoxW(LoadResourceString(ScanMessageText(scan)).c_str(), u"", MB_OK);
  SetTextFromTable(kStatusLine, scan.currentText);
  SetTextFromTable(kNetworkLabel, kTextAvailableWlans);
  Invalidate();
}

void Cradio_wizardDlg::OnBnClickedHotspotMode() {
  EnterHotspotMode();
  RunQuery(&QueryAccessPoint, &Cradio_wizardDlg::ShowAccessPointReply);
}

void Cradio_wizardDlg::EnterHotspotMode() {
  Invalidate();
  // A password saved earlier must not be put into the edit when the authentication mode of this
  // access point is changed.
  m_savedPassword.clear();
  m_mode = Mode::Hotspot;
  Enable({kDriverAddressCtrl}, false);
  // An access point always has static addresses. The flag follows the radio
  // button, so that a later station set sends the mode the dialog shows.
  CheckDlgButton(kDhcpRadio, BST_UNCHECKED);
  CheckDlgButton(kStaticRadio, BST_CHECKED);
  m_staticAddress = true;
  // ShowAccessPointReply does not enable these either, so in this mode the addresses are displayed
  // but cannot be edited.
  Enable({kDhcpRadio, kStaticRadio, kAddressCtrl, kMaskCtrl, kGatewayCtrl}, false);
  Show({kAccessPointList, kRefreshButton, kConfiguredLabel, kConfiguredEdit}, false);
  Show({kNameEdit, kAuthLabel, kAuthList}, true);
  SetText(kNetworkLabel, u"WLAN");
  SetText(kNameEdit, u"");
  SetText(kPasswordEdit, u"");
}

void Cradio_wizardDlg::ShowAccessPointReply(const AccessPointParams& params) {
  SetTextFromTable(kStatusLine, kTextDeviceConnected);
  SetText(kNameEdit, params.name);
  // Sets m_authSelection, which decides below whether the password can be edited. It selects from
  // code, so OnCbnSelchangeAuthMode does not run and cannot clear the password.
  ShowAuthentication(params.authField);
  SetText(kPasswordEdit, params.password);
  m_reportedAddresses = {params.address, params.mask, params.gateway};
  ShowAddresses(m_reportedAddresses);
  Enable({kNetworkLabel, kPasswordLabel, kAuthLabel, kNameEdit}, true);
  Enable({kPasswordEdit, kShowPasswordCheck}, m_authSelection != kAuthSelectionOpen);
  Enable({kAuthList, kOkButton, kSetButton}, true);
}

// The list's item for the printer's code; a code the list has no item for
// is shown as the printer sent it, in an item of its own, so that it is
// never taken for another and a set that leaves it sends it back.
void Cradio_wizardDlg::ShowAuthentication(const std::string& field) {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kAuthList));
  // The extra item of the previous reply goes first, so that the count passed on below covers just
  // the list's own items. If the list has three of its own, an unknown code becomes item 3; the
  // next reply deletes it and the count is three again.
  if (list && m_reportedAuthItem >= 0) list->DeleteString(static_cast<UINT>(m_reportedAuthItem));
  m_reportedAuthItem = -1;
  m_reportedAuth = field;
  std::optional<int> selection = AuthenticationSelection(field, list ? list->GetCount() : 0);
  if (!selection && list) selection = m_reportedAuthItem = list->AddString(Utf8ToUtf16(field));
  // An unknown code without a list control to hold it falls back to the open selection.
  m_authSelection = selection.value_or(kAuthSelectionOpen);
  if (list) list->SetCurSel(m_authSelection);
}

void Cradio_wizardDlg::ShowPrinterNotFound() {
  MessageBoxW(LoadResourceString(kTextPrinterNotConnected).c_str(), u"WARNING", MB_OK);
  SetTextFromTable(kStatusLine, kTextPrinterNotConnected);
  ResetAddressLines();
  DisableAfterFailedQuery();
  Invalidate();
}

void Cradio_wizardDlg::ShowQueryFailure(UINT reason) {
  // Needs no redraw of its own, since RunQuery invalidates the dialog after each outcome.
  SetText(kStatusLine, TextWithReason(kTextCommunicationTimeout, reason));
  ResetAddressLines();
  DisableAfterFailedQuery();
}

void Cradio_wizardDlg::DisableAfterFailedQuery() {
  // EnterClientMode may have hidden the address fields, so they are shown again, but blank and
  // disabled.
  Show({kCurrentAddressLine, kCurrentMaskLine, kCurrentGatewayLine, kAddressCtrl, kMaskCtrl, kGatewayCtrl}, true);
  ClearAddresses();
  // The two mode radios and the refresh button are not in this list, so the user can try the query
  // again.
  Enable({kNetworkLabel, kPasswordLabel, kAuthLabel, kEncryptionLabel, kCurrentAddressLine, kCurrentMaskLine,
          kCurrentGatewayLine, kAddressLabel, kMaskLabel, kGatewayLabel, kNameEdit, kPasswordEdit, kAuthList,
          kEncryptionList, kAddressCtrl, kMaskCtrl, kGatewayCtrl, kOkButton, kSetButton, kDhcpRadio, kStaticRadio,
          kShowPasswordCheck},
         false);
}

// ---- set

void Cradio_wizardDlg::OnBnClickedSet() {
  // Set stays disabled until a mode is chosen; without one there is nothing to send.
  if (m_mode == Mode::None) return;
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kAuthList));
  // Read afresh from the list, so the value sent matches the entry on display.
  m_authSelection = list ? list->GetCurSel() : kAuthSelectionOpen;
  const std::array<WifiAddress, 3> addresses = AddressesToSend();
  SetResult result;
  std::optional<std::array<WifiAddress, 3>> sent;
  // These addresses are shown after a success. An access point always has them, a station only
  // with static addressing; with DHCP it stays empty and the address display is left alone.
  if (m_mode == Mode::Hotspot || m_staticAddress) sent = addresses;
  if (m_mode == Mode::Hotspot) {
    std::optional<std::string> reportedAuth;
    // While the printer's own unknown code is still selected, its original text is sent along,
    // because the item's index has a meaning only in this list. Any other selection leaves it
    // empty.
    if (m_reportedAuthItem >= 0 && m_authSelection == m_reportedAuthItem) reportedAuth = m_reportedAuth;
    AccessPointSettings settings{Text(kNameEdit), m_authSelection, Text(kPasswordEdit), addresses[0], addresses[1],
                                 addresses[2], reportedAuth};
    result = SetAccessPointParams(m_vid.c_str(), m_pid.c_str(), settings);
  } else {
    // The network comes from the selected scan entry. The configured-network edit only displays
    // what the printer reported and is not read here.
    StationSettings settings{ChosenNetwork(), Text(kPasswordEdit), m_staticAddress, addresses[0], addresses[1],
                             addresses[2]};
    result = SetStationParams(m_vid.c_str(), m_pid.c_str(), settings);
  }
  ShowSetResult(result, sent);
}

void Cradio_wizardDlg::ShowSetResult(const SetResult& result, const std::optional<std::array<WifiAddress, 3>>& sent) {
  switch (result.status) {
    case SetStatus::Refused:
      MessageBoxW(LoadResourceString(result.text).c_str(), u"", MB_OK);
      // Leaves the status line and all input untouched, so the user can correct the entry and
      // press Set again.
      return;
    case SetStatus::PrinterNotFound:
      SetTextFromTable(kStatusLine, kTextPrinterNotConnected);
      ResetAddressLines();
      ClearAddresses();
      // Only the address group is disabled. Unlike after a failed query, Set and the other
      // controls keep their state.
      Enable({kAddressLabel, kMaskLabel, kGatewayLabel, kCurrentAddressLine, kCurrentMaskLine, kCurrentGatewayLine,
              kAddressCtrl, kMaskCtrl, kGatewayCtrl},
             false);
      break;
    case SetStatus::Succeeded:
      // Shows the values that were sent; they are not read back from the printer.
      if (sent) ShowAddresses(*sent);
      MessageBoxW(LoadResourceString(kTextSetSuccess).c_str(), u"", MB_OK);
      SetTextFromTable(kStatusLine, kTextSetSuccess);
      break;
    case SetStatus::Failed:
      MessageBoxW(LoadResourceString(kTextSetFailure).c_str(), u"", MB_OK);
      SetText(kStatusLine, TextWithReason(kTextSetFailure, result.reason));
      // Only the status lines are reset. The address controls keep their input for another
      // attempt.
      ResetAddressLines();
      break;
  }
  Invalidate();
}
