// A small dialog with one control of each kind, and a recording of the
// notifications its handlers received.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

extern const char* const kTestResources;

enum TestIds : int {
  kDialogId = 200,
  kChildDialogId = 201,
  kLabel = 10,
  kNotifyLabel = 11,
  kName = 12,
  kSecret = 13,
  kShow = 14,
  kRadioA = 15,
  kRadioB = 16,
  kRadioC = 17,
  kList = 18,
  kAddress = 19,
  kRows = 20,
  kBar = 21,
  kApply = 22,
  kHiddenButton = 23,
  kLocked = 24,
};

class TestDialog : public CDialogEx {
 public:
  TestDialog();
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnTimer(UINT_PTR id) override;
  void OnSysCommand(UINT id, LPARAM lParam) override;

  std::vector<std::string> events;
  std::vector<std::u16string> nameTexts;  // the name box's text at each change
  CComboBox* list = nullptr;
  CButton* show = nullptr;
  int childResult = 0;

 private:
  void OnApply();
  void OnNameChange();
  void OnListChange();
  void OnNotifyLabel();
  void OnRadioA();
  void OnRowsChange();
};
