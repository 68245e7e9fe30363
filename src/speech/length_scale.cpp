#include "speech/length_scale.h"

#include <algorithm>
#include <cmath>

#include "json/writer.h"

namespace speech {

double length_scale(double rate) {
  const double r = std::isnan(rate) ? 1.0 : std::clamp(rate, 0.5, 2.5);
  // std::round takes halves away from zero.
  return std::round(1.0 / r * 1000.0) / 1000.0;
}

std::string length_scale_text(double rate) {
  // Scales lie between 0.4 and 2, where the shortest form has no exponent.
  std::string text;
  json::write_f64(text, length_scale(rate));
  if (text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}

}  // namespace speech
