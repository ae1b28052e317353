// D4710LW_WifiPrep: the WLAN settings tool, used from a terminal through the
// console front end of the dialogs. As in every program of the class
// library, the library's entry point runs the one application object.
#include "wlan/app.h"

Cradio_wizardApp theApp;
