// The plug-in's message boxes, worded in the configured language.
#pragma once

#include "platform/win/types.h"

// Shows message `id` (555, 560, 565, 570, 590, 605, 610) without an owner window and
// answers the box's result (IDOK, IDYES, IDNO); another id shows nothing and
// answers 0.
int ShowDlgMessage(int id);
