// The printers' USB ids as the installer writes and matches them: the vendor
// id is a build setting, the product id comes from the model profile. All in
// lower case, as they are compared with ids turned to lower case.
#pragma once

#include <string>
#include <string_view>

inline constexpr char16_t kUsbVendorIdText[] = u"vid_d471";

// "usb\vid_d471&" + the product id text; empty when the profile has none.
std::u16string UsbDevicePattern(std::u16string_view productIdText);
// The pattern followed by "&rev_0001": the local removal's device pattern.
std::u16string UsbRevisionPattern(std::u16string_view productIdText);
// The scanner interface: the revision pattern followed by "&mi_01".
std::u16string ScannerHardwareIdFor(std::u16string_view productIdText);
// ASCII letters to lower case.
std::u16string LowerCase(std::u16string_view text);
