// The devices that discovery hands over in [mdns] net_devices of the
// network parameter file, and the parts of one device entry: normally a
// printer name followed by its address in parentheses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

inline constexpr char16_t kNetParamFileName[] = u"D4710LW_NET_Param.ini";
// An entry, like every text of a chosen device, holds at most this many
// characters.
constexpr size_t kDeviceEntryChars = MAX_PATH - 1;

// The network parameter file in the data folder.
std::u16string NetParamFile();
// [mdns] net_devices of the file, whole; "" when it is missing.
std::u16string ReadNetDevices(const std::u16string& file);

// The entries of a net_devices value, in order: split at each ";" after the
// first character, empty pieces dropped; a remainder that begins with ";"
// stays one entry as it is. An entry longer than kDeviceEntryChars is left
// out rather than cut into a wrong address.
std::vector<std::u16string> SplitNetDevices(std::u16string_view value);

// The address part: after the entry's last "(" up to the next ")" or the
// end, every "-" removed; empty for an entry without "(".
std::u16string DeviceEntryAddress(std::u16string_view entry);
// The name of the port for an entry: its address part, or the whole entry
// when that is empty. None unless it is 1 to 48 letters, digits and
// ". - _ :", so that no entry can carry quotes, blanks or lines into the
// files and command lines that name the port.
std::optional<std::u16string> DeviceEntryPortName(std::u16string_view entry);
