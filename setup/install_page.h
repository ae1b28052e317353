// What every page of the installer's wizard shares: the colours of its
// texts, which name the page's own step, the step captions down its left
// side, the sheet's buttons and a Cancel that ends the program.
#pragma once

#include <string_view>

#include "platform/ui/paint.h"
#include "platform/ui/property_sheet.h"

constexpr int IDC_STEP_WELCOME = 1046;
constexpr int IDC_STEP_SELECT = 1047;
constexpr int IDC_STEP_INSTALL = 1048;
constexpr int IDC_STEP_FINISH = 1049;

class CInstallSheet;

class CInstallPage : public CPropertyPage {
 public:
  CInstallPage(UINT templateId, int currentStep);
  ~CInstallPage() override;
  // The page's own step white, the other steps grey, both on a hollow
  // brush; other labels, edits, lists and the page black on white; the
  // rest as the library paints them.
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) override;
  // Ends the process at once.
  void OnCancel() override;

 protected:
  // The sheet the page sits in, which holds the wizard's shared state.
  CInstallSheet& Wizard() const;
  // The sheet's own button of that id.
  CWnd* SheetButton(int id) const;
  // The four step captions in the bold caption font, each hidden and shown
  // again so that it is repainted over the page's picture.
  void SetStepCaptions(const std::u16string_view (&texts)[4]);
  // ... from the loaded texts wel, sel, ins and fin.
  void SetLoadedStepCaptions();
  void SetSheetButtonCaptions(std::u16string_view back, std::u16string_view next, std::u16string_view cancel);
  // ... from the loaded texts bef, next and cancel.
  void SetLoadedButtonCaptions();

 private:
  int currentStep_;
  CFont captionFont_;
  HBRUSH whiteBrush_;
};
