// The printer models the tool offers: those listed in dev.ini whose driver
// serves an installed printer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Appends the driver name of every printer the spooler enumerates.
void GetInstalledDriverNames(std::vector<std::u16string>& drivers);
// A driver serves a model when it is named like it exactly, or like it with
// "_NET" or "_WLAN" after it.
bool DriverServesModel(std::u16string_view driver, std::u16string_view model);
// [DeviceList] keys with the value 1, in file order, each served by an
// installed driver.
std::vector<std::u16string> BuildModelList();
