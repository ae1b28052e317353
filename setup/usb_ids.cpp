/*
 * Builds the ids as a chain in which each function appends one part to the result of the one
 * before, and an empty product id stays empty through all of them. With "pid_0001" the scanner's
 * id becomes "usb\vid_d471&pid_0001&rev_0001&mi_01".
 */
#include "setup/usb_ids.h"

std::u16string UsbDevicePattern(std::u16string_view productIdText) {
  if (productIdText.empty()) return {};
  return u"usb\\" + std::u16string(kUsbVendorIdText) + u"&" + std::u16string(productIdText);
}

std::u16string UsbRevisionPattern(std::u16string_view productIdText) {
  const std::u16string device = UsbDevicePattern(productIdText);
  return device.empty() ? device : device + u"&rev_0001";
}

std::u16string ScannerHardwareIdFor(std::u16string_view productIdText) {
  const std::u16string revision = UsbRevisionPattern(productIdText);
  return revision.empty() ? revision : revision + u"&mi_01";
}

std::u16string LowerCase(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) {
    // Other characters stay as they are, whatever the locale.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower;
}
