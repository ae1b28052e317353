// The addresses a network printer can be given by hand.
#pragma once

#include <string_view>

// A dotted IPv4 address: four decimal numbers from 0 to 255, none written
// with a leading zero (which some readers take as octal), other than
// 0.0.0.0, which names no host.
bool IsPrinterAddress(std::u16string_view text);
