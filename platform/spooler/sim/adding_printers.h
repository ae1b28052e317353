// How a person adds a printer to the simulated machine: the tools that are
// given a printer name the machine lacks say so.
#pragma once

inline constexpr char kHowToAddAPrinter[] =
    "a printer is added by the installer: plug one in with 'sim-printer plug D471 004D', then run "
    "'driver-setup install local' (or Setup.exe) of the package folder";
