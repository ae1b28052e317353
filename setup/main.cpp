// Setup.exe: the installer, used from a terminal through the console front
// end of the dialogs. As in every program of the class library, the
// library's entry point runs the one application object.
#include "setup/setup_app.h"

CpkgSetupApp theApp;
