// Scaling by a fraction in 64-bit intermediate precision.
#pragma once

#include "platform/win/types.h"

// number × numerator / denominator rounded to the nearest integer, halves
// away from zero; -1 when the denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);
