#include "wlan/main_dialog.h"

#include <iterator>

#include "platform/ui/message_box.h"
#include "platform/win/format.h"
#include "platform/win/profile.h"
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
// one already, and the dotted value; cut to the line's buffer whatever the
// language library's text.
std::u16string AddressLine(UINT textId, const IpAddress& v) {
  std::u16string text = LoadResourceString(textId);
  bool endsInColon = !text.empty() && (text.back() == u':' || text.back() == u'\uFF1A');
  WCHAR line[300] = {};
  StringCchPrintfW(line, std::size(line), endsInColon ? u"%s%d.%d.%d.%d" : u"%s:%d.%d.%d.%d", text.c_str(), v[0], v[1],
                   v[2], v[3]);
  return line;
}

}  // namespace

Cradio_wizardDlg::Cradio_wizardDlg() : CDialogEx(IDD_RADIO_WIZARD_DIALOG) {
  m_hIcon = LoadIconW(AfxGetResourceHandle(), IDR_MAINFRAME);
  MapCommand(BN_CLICKED, kCancelButton, &Cradio_wizardDlg::OnBnClickedCancel);
  MapCommand(BN_CLICKED, kOkButton, &Cradio_wizardDlg::OnBnClickedOk);
  MapCommand(BN_CLICKED, kHiddenRefreshButton, &Cradio_wizardDlg::OnBnClickedOk);
  MapCommand(STN_CLICKED, kModelLabel, &Cradio_wizardDlg::OnShowDriverIp);
  MapCommand(BN_CLICKED, kSetButton, &Cradio_wizardDlg::OnBnClickedSet);
  MapCommand(BN_CLICKED, kClientRadio, &Cradio_wizardDlg::OnBnClickedClientMode);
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

CIPAddressCtrl* Cradio_wizardDlg::AddressCtrl(int id) const { return dynamic_cast<CIPAddressCtrl*>(GetDlgItem(id)); }

IpAddress Cradio_wizardDlg::ReadAddress(int id) const {
  IpAddress address{};
  if (CIPAddressCtrl* ctrl = AddressCtrl(id)) ctrl->GetAddress(address[0], address[1], address[2], address[3]);
  return address;
}

void Cradio_wizardDlg::ShowAddresses(const IpAddress& address, const IpAddress& mask, const IpAddress& gateway) {
  const IpAddress* values[] = {&address, &mask, &gateway};
  for (size_t i = 0; i < 3; ++i) {
    const IpAddress& v = *values[i];
    if (CIPAddressCtrl* ctrl = AddressCtrl(kAddressCtrls[i])) ctrl->SetAddress(v[0], v[1], v[2], v[3]);
    SetText(kAddressLines[i], AddressLine(kAddressLineTexts[i], v));
  }
}

void Cradio_wizardDlg::ResetAddressLines() {
  for (size_t i = 0; i < 3; ++i) SetTextFromTable(kAddressLines[i], kAddressLineTexts[i]);
}

void Cradio_wizardDlg::ClearAddresses() {
  for (int id : kAddressCtrls) {
    if (CIPAddressCtrl* ctrl = AddressCtrl(id)) ctrl->ClearAddress();
  }
}

// ---- start-up

BOOL Cradio_wizardDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetText(kNameEdit, u"");
  SetText(kPasswordEdit, u"");
  Enable({kAddressCtrl, kMaskCtrl, kGatewayCtrl, kDriverAddressCtrl, kNameEdit, kPasswordEdit, kDhcpRadio,
          kStaticRadio, kShowPasswordCheck, kAuthList, kEncryptionList},
         false);
  Show({kAccessPointList, kRefreshButton}, false);

  std::u16string aboutItem = LoadResourceString(kTextAboutItem);
  if (CMenu* menu = GetSystemMenu(FALSE); menu && !aboutItem.empty()) {
    menu->AppendMenuW(MF_SEPARATOR);
    menu->AppendMenuW(MF_STRING, IDM_ABOUTBOX, aboutItem.c_str());
  }
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  SetBackgroundColor(kBackground);
  if (auto* password = dynamic_cast<CEdit*>(GetDlgItem(kPasswordEdit))) password->SetPasswordChar(u'*');

  if (m_languageList) {
    for (int i = 0; i < kLanguageListSize; ++i) m_languageList->AddString(LanguageListName(i));
    m_languageList->SetCurSel(LanguageListIndex(ReadStoredLanguage()));
  }

  m_models = BuildModelList();
  if (m_modelList) {
    m_modelList->ResetContent();
    for (const auto& model : m_models) m_modelList->AddString(model);
    if (m_models.empty()) m_modelList->AddString(LoadResourceString(kTextNoDevice));
    m_modelList->SetCurSel(0);
  }
  OnCbnSelchangeModel();
  return TRUE;
}

void Cradio_wizardDlg::OnSysCommand(UINT id, LPARAM lParam) {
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
  CheckRadioButton(kClientRadio, kHotspotRadio, kNoModeRadio);
  Enable({kNetworkLabel, kConfiguredLabel, kPasswordLabel, kAuthLabel}, false);
  Show({kAuthLabel}, false);
  SetText(kNameEdit, u"");
  Enable({kNameEdit}, false);
  Show({kNameEdit}, true);
  if (m_accessPointList) m_accessPointList->ResetContent();
  Show({kAccessPointList}, false);
  SetText(kConfiguredEdit, u"");
  Enable({kConfiguredEdit}, false);
  SetText(kPasswordEdit, u"");
  Enable({kPasswordEdit}, false);
  Show({kRefreshButton, kAuthList}, false);
  CheckDlgButton(kShowPasswordCheck, BST_UNCHECKED);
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
  bool realModel = model != LoadResourceString(kTextNoDevice);
  Enable({kClientRadio, kHotspotRadio}, realModel);
  if (realModel) {
    m_vid = ReadDevIniString(model.c_str(), u"vid");
    m_pid = ReadDevIniString(model.c_str(), u"pid");
  }
  Invalidate();
}

void Cradio_wizardDlg::OnCbnSelchangeLanguage() {
  int index = m_languageList ? m_languageList->GetCurSel() : CB_ERR;
  int language = LanguageAtListIndex(index);
  if (language == ReadStoredLanguage()) return;
  WCHAR value[16] = {};
  StringCchPrintfW(value, std::size(value), u"%d", language);
  WriteDevIniString(u"Language", u"WifiPrep", value);
  if (Cradio_wizardApp* app = GetWifiApp()) app->Restart();
  m_restartRequested = true;
  EndDialog(IDCANCEL);
}

// ---- input rules

void Cradio_wizardDlg::OnBnClickedStaticIp() {
  Enable({kAddressCtrl, kMaskCtrl, kGatewayCtrl, kAddressLabel, kMaskLabel, kGatewayLabel, kCurrentAddressLine,
          kCurrentMaskLine, kCurrentGatewayLine},
         true);
  m_staticAddress = true;
}

void Cradio_wizardDlg::OnBnClickedDhcp() {
  Enable({kAddressCtrl, kMaskCtrl, kGatewayCtrl, kAddressLabel, kMaskLabel, kGatewayLabel, kCurrentAddressLine,
          kCurrentMaskLine, kCurrentGatewayLine},
         false);
  m_staticAddress = false;
}

void Cradio_wizardDlg::OnBnClickedShowPassword() {
  auto* password = dynamic_cast<CEdit*>(GetDlgItem(kPasswordEdit));
  if (!password) return;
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
  m_savedPassword = Text(kPasswordEdit);
  SetText(kPasswordEdit, u"");
  Enable({kPasswordEdit, kShowPasswordCheck}, false);
}

void Cradio_wizardDlg::OnEnChangeName() {
  std::u16string name = Text(kNameEdit).substr(0, kNameReadLimit);
  if (name.size() <= kNameLimit) return;
  MessageBoxW(u"Name is too long!", u"Warning", MB_OK);
  SetText(kNameEdit, name.substr(0, kNameLimit));
}

void Cradio_wizardDlg::OnShowDriverIp() {
  WCHAR address[32] = {};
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
  EnterClientMode();
  RunQuery(&QueryStation, &Cradio_wizardDlg::ShowStationReply);
}

// The query of a mode and what the dialog shows after it.
template <class Result, class Params>
void Cradio_wizardDlg::RunQuery(Result (*query)(const WCHAR*, const WCHAR*),
                                void (Cradio_wizardDlg::*showReply)(const Params&)) {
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
  m_mode = Mode::Client;
  Enable({kDriverAddressCtrl}, false);
  SetText(kNameEdit, u"");
  SetText(kPasswordEdit, u"");
  Enable({kDhcpRadio, kStaticRadio}, true);
  Show({kAccessPointList, kRefreshButton, kConfiguredLabel, kConfiguredEdit}, true);
  Show({kNameEdit, kAuthLabel, kAuthList}, false);
  SetTextFromTable(kNetworkLabel, kTextAvailableWlans);
  Show({kCurrentAddressLine, kCurrentMaskLine, kCurrentGatewayLine, kAddressCtrl, kMaskCtrl, kGatewayCtrl}, false);
}

void Cradio_wizardDlg::ShowStationReply(const StationParams& params) {
  SetText(kConfiguredEdit, params.ssid);
  SetText(kPasswordEdit, params.password);
  if (params.mode == u"S") {
    CheckRadioButton(kDhcpRadio, kStaticRadio, kStaticRadio);
    OnBnClickedStaticIp();
  } else if (params.mode == u"D") {
    CheckRadioButton(kDhcpRadio, kStaticRadio, kDhcpRadio);
    OnBnClickedDhcp();
  }
  ShowAddresses(params.address, params.mask, params.gateway);
  Enable({kNetworkLabel, kPasswordLabel, kAuthLabel, kNameEdit, kPasswordEdit, kAuthList, kOkButton, kSetButton,
          kDhcpRadio, kStaticRadio, kShowPasswordCheck},
         true);
  Show({kCurrentAddressLine, kCurrentMaskLine, kCurrentGatewayLine, kAddressCtrl, kMaskCtrl, kGatewayCtrl}, true);
  ScanAccessPoints();
}

void Cradio_wizardDlg::ScanAccessPoints() {
  if (m_accessPointList) m_accessPointList->ResetContent();
  // The scan may take half a minute: say so while it runs.
  SetTextFromTable(kStatusLine, kTextSearchingWlan);
  ScanResult scan = RunAccessPointScan(m_vid.c_str(), m_pid.c_str());
  if (!scan.printerFound) {
    MessageBoxW(LoadResourceString(kTextPrinterNotConnected).c_str(), u"", MB_OK);
    SetTextFromTable(kStatusLine, kTextNoPrinterDevice);
    Invalidate();
    return;
  }
  if (m_accessPointList && scan.listFilled) {
    for (const auto& network : scan.networks) m_accessPointList->AddString(network);
    if (m_accessPointList->GetCount() > 0) m_accessPointList->SetCurSel(0);
  }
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
  m_savedPassword.clear();
  m_mode = Mode::Hotspot;
  Enable({kDriverAddressCtrl}, false);
  // An access point always has static addresses. The flag follows the radio
  // button, so that a later station set sends the mode the dialog shows.
  CheckDlgButton(kDhcpRadio, BST_UNCHECKED);
  CheckDlgButton(kStaticRadio, BST_CHECKED);
  m_staticAddress = true;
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
  m_authSelection = AuthenticationSelection(params.authCode);
  m_authCode = static_cast<BYTE>(params.authCode);
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kAuthList))) list->SetCurSel(m_authSelection);
  SetText(kPasswordEdit, params.password);
  ShowAddresses(params.address, params.mask, params.gateway);
  Enable({kNetworkLabel, kPasswordLabel, kAuthLabel, kNameEdit}, true);
  Enable({kPasswordEdit, kShowPasswordCheck}, m_authSelection != kAuthSelectionOpen);
  Enable({kAuthList, kOkButton, kSetButton}, true);
}

void Cradio_wizardDlg::ShowPrinterNotFound() {
  MessageBoxW(LoadResourceString(kTextPrinterNotConnected).c_str(), u"WARNING", MB_OK);
  SetTextFromTable(kStatusLine, kTextPrinterNotConnected);
  ResetAddressLines();
  DisableAfterFailedQuery();
  Invalidate();
}

void Cradio_wizardDlg::ShowQueryFailure(UINT reason) {
  SetText(kStatusLine, TextWithReason(kTextCommunicationTimeout, reason));
  ResetAddressLines();
  DisableAfterFailedQuery();
}

void Cradio_wizardDlg::DisableAfterFailedQuery() {
  Show({kCurrentAddressLine, kCurrentMaskLine, kCurrentGatewayLine, kAddressCtrl, kMaskCtrl, kGatewayCtrl}, true);
  ClearAddresses();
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
  m_authSelection = list ? list->GetCurSel() : kAuthSelectionOpen;
  m_authCode = AuthenticationCode(m_authSelection);
  SetResult result;
  bool addressesSent = m_mode == Mode::Hotspot || m_staticAddress;
  if (m_mode == Mode::Hotspot) {
    AccessPointSettings settings{Text(kNameEdit),         m_authSelection,         Text(kPasswordEdit),
                                 ReadAddress(kAddressCtrl), ReadAddress(kMaskCtrl), ReadAddress(kGatewayCtrl)};
    result = SetAccessPointParams(m_vid.c_str(), m_pid.c_str(), settings);
  } else {
    StationSettings settings{m_accessPointList ? m_accessPointList->GetWindowTextW() : std::u16string(),
                             Text(kPasswordEdit),
                             m_staticAddress,
                             ReadAddress(kAddressCtrl),
                             ReadAddress(kMaskCtrl),
                             ReadAddress(kGatewayCtrl)};
    result = SetStationParams(m_vid.c_str(), m_pid.c_str(), settings);
  }
  ShowSetResult(result, addressesSent);
}

void Cradio_wizardDlg::ShowSetResult(const SetResult& result, bool addressesSent) {
  switch (result.status) {
    case SetStatus::Refused:
      MessageBoxW(LoadResourceString(result.text).c_str(), u"", MB_OK);
      return;
    case SetStatus::PrinterNotFound:
      SetTextFromTable(kStatusLine, kTextPrinterNotConnected);
      ResetAddressLines();
      ClearAddresses();
      Enable({kAddressLabel, kMaskLabel, kGatewayLabel, kCurrentAddressLine, kCurrentMaskLine, kCurrentGatewayLine,
              kAddressCtrl, kMaskCtrl, kGatewayCtrl},
             false);
      break;
    case SetStatus::Succeeded:
      if (addressesSent) ShowAddresses(ReadAddress(kAddressCtrl), ReadAddress(kMaskCtrl), ReadAddress(kGatewayCtrl));
      MessageBoxW(LoadResourceString(kTextSetSuccess).c_str(), u"", MB_OK);
      SetTextFromTable(kStatusLine, kTextSetSuccess);
      break;
    case SetStatus::Failed:
      MessageBoxW(LoadResourceString(kTextSetFailure).c_str(), u"", MB_OK);
      SetText(kStatusLine, TextWithReason(kTextSetFailure, result.reason));
      ResetAddressLines();
      break;
  }
  Invalidate();
}
