// The JBIG-KIT library's interface; its header carries no C++ linkage of its own.
#pragma once

extern "C" {
#include <jbig.h>
}
