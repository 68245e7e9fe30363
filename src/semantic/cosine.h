// Cosine similarity in 32-bit floating point, summed in element order with
// each product rounded to a float before it is added.
#pragma once

#include <span>

namespace semantic {

// 0 for an empty query, for vectors of different lengths, and when either
// vector's squared norm is not above 0.
float cosine_similarity(std::span<const float> query, std::span<const float> chunk);

// Σ v[i]², in element order.
float squared_norm(std::span<const float> v);

// The similarity from its three sums: dot / (√cc × √qq), or 0 when qq or cc
// is not above 0.
float cosine_from_sums(float dot, float qq, float cc);

}  // namespace semantic
