// The engine's "--length_scale" from a speaking rate: 1 / rate, the rate held
// to 0.5 .. 2.5 (not a number counts as 1), rounded to three decimals.
#pragma once

#include <string>

namespace speech {

double length_scale(double rate);
// The scale as the shortest decimal that reads back to it, with no exponent
// and no ".0" ("1", "0.667", "0.4", "2").
std::string length_scale_text(double rate);

}  // namespace speech
