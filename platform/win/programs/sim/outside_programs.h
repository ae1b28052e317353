// The outside programs the installer starts, modelled on the simulated
// machine: the .NET 4 installer, taskkill, the status monitor and the
// driver tools.
// They are registered when the library loads; tests that reset the models
// register them again.
#pragma once

void RegisterOutsidePrograms();
