// The WLAN tool's main dialog: the model and language lists, the client and
// hotspot modes with their fields, and the handlers that start the printer's
// Wi-Fi exchanges and show their outcome.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "wlan/resources.h"
#include "wlan/wifi_protocol_set.h"
#include "wlan/wifi_records.h"

class CAboutDlg : public CDialogEx {
 public:
  CAboutDlg() : CDialogEx(IDD_ABOUTBOX) {}
};

class Cradio_wizardDlg : public CDialogEx {
 public:
  enum class Mode { None, Client, Hotspot };

  Cradio_wizardDlg();

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnSysCommand(UINT id, LPARAM lParam) override;

  void OnBnClickedCancel();
  void OnBnClickedOk();
  void OnShowDriverIp();
  void OnBnClickedSet();
  void OnBnClickedClientMode();
  void OnBnClickedHotspotMode();
  void OnBnClickedStaticIp();
  void OnBnClickedDhcp();
  void OnBnClickedShowPassword();
  void OnEnChangeName();
  void OnCbnSelchangeLanguage();
  void OnCbnSelchangeModel();
  void OnCbnSelchangeAuthMode();
  void ScanAccessPoints();

  Mode GetMode() const { return m_mode; }
  bool IsStaticAddress() const { return m_staticAddress; }
  const std::u16string& VendorId() const { return m_vid; }
  const std::u16string& ProductId() const { return m_pid; }
  // True after a language change has asked the tool to start again.
  bool RestartRequested() const { return m_restartRequested; }

 private:
  void Enable(std::initializer_list<int> ids, bool enable);
  void Show(std::initializer_list<int> ids, bool show);
  void SetText(int id, std::u16string_view text);
  void SetTextFromTable(int id, UINT textId);
  std::u16string Text(int id) const;
  CIPAddressCtrl* AddressCtrl(int id) const;
  IpAddress ReadAddress(int id) const;
  // What a set sends for the address, mask and gateway: the controls' parts,
  // or the printer's own text of an address the tool could not read while
  // its control is left blank.
  std::array<WifiAddress, 3> AddressesToSend() const;
  // The address controls and their status lines.
  void ShowAddresses(const std::array<WifiAddress, 3>& addresses);
  void ResetAddressLines();
  void ClearAddresses();

  template <class Result, class Params>
  void RunQuery(Result (*query)(const WCHAR*, const WCHAR*), void (Cradio_wizardDlg::*showReply)(const Params&));
  void EnterClientMode();
  void ShowStationReply(const StationParams& params);
  void EnterHotspotMode();
  void ShowAccessPointReply(const AccessPointParams& params);
  void ShowAuthentication(const std::string& field);
  void FillNetworkList(std::vector<ListedNetwork> networks);
  // The chosen network's name in the bytes the printer listed; empty when none.
  std::string ChosenNetwork() const;
  // The failure states of both queries.
  void ShowPrinterNotFound();
  void ShowQueryFailure(UINT reason);
  void DisableAfterFailedQuery();
  // `sent` holds the addresses the record carried, when it carried any.
  void ShowSetResult(const SetResult& result, const std::optional<std::array<WifiAddress, 3>>& sent);

  HICON m_hIcon = nullptr;
  int m_authSelection = kAuthSelectionOpen;
  // The printer's authentication field when the list has no item for it,
  // and the item added to show it (-1: none).
  std::string m_reportedAuth;
  int m_reportedAuthItem = -1;
  std::u16string m_savedPassword;
  Mode m_mode = Mode::None;
  bool m_staticAddress = false;
  std::vector<std::u16string> m_models;
  std::u16string m_pid;
  std::u16string m_vid;
  bool m_restartRequested = false;
  // The networks of the list 1034, item by item, with their listed bytes.
  std::vector<ListedNetwork> m_networks;
  // The addresses of the last query's reply.
  std::array<WifiAddress, 3> m_reportedAddresses;

  CComboBox* m_languageList = nullptr;
  CComboBox* m_accessPointList = nullptr;
  CButton* m_refreshButton = nullptr;
  CEdit* m_configuredNetwork = nullptr;
  CComboBox* m_modelList = nullptr;
  CButton* m_hiddenRefreshButton = nullptr;
};
