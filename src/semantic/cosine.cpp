/*
 * Computes cosine similarity by dividing a dot product by the roots of two squared norms: (1, 0)
 * against (4, 3) gives 4 / (5 × 1) = 0.8.
 */
#include "semantic/cosine.h"

#include <cmath>

namespace semantic {

float squared_norm(std::span<const float> v) {
  float sum = 0.0f;
  for (const float x : v) sum += x * x;
  return sum;
}

float cosine_from_sums(float dot, float qq, float cc) {
  // Written as "not above 0" rather than "at most 0" so that a NaN sum also gives 0.
  if (!(qq > 0.0f) || !(cc > 0.0f)) return 0.0f;
  return dot / (std::sqrt(cc) * std::sqrt(qq));
}

float cosine_similarity(std::span<const float> query, std::span<const float> chunk) {
  if (query.empty() || query.size() != chunk.size()) return 0.0f;
  float dot = 0.0f;
  for (std::size_t i = 0; i < query.size(); ++i) dot += query[i] * chunk[i];
  return cosine_from_sums(dot, squared_norm(query), squared_norm(chunk));
}

}  // namespace semantic
