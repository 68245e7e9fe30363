// The stored form of an embedding vector: each value a 32-bit IEEE 754 float
// in 4 little-endian bytes, in vector order, with no header.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace semantic {

std::string encode_vector_blob(std::span<const float> vector);
// For tests (the program appends, below): consecutive groups of 4 bytes; 1 to 3
// bytes left at the end are ignored.
std::vector<float> decode_vector_blob(std::span<const unsigned char> bytes);
// The same, appended to `out`.
void append_decoded_vector(std::span<const unsigned char> bytes, std::vector<float>& out);

}  // namespace semantic
