// Early return for std::expected: `OV_TRY(auto x, f());` binds the value or
// returns f()'s error; `OV_CHECK(g());` returns g()'s error when it failed.
#pragma once

#include <expected>
#include <utility>

#define OV_CONCAT_INNER(a, b) a##b
#define OV_CONCAT(a, b) OV_CONCAT_INNER(a, b)

#define OV_TRY(decl, expr)                                                                                    \
  auto OV_CONCAT(ov_try_, __LINE__) = (expr);                                                                 \
  if (!OV_CONCAT(ov_try_, __LINE__)) return std::unexpected(std::move(OV_CONCAT(ov_try_, __LINE__).error())); \
  decl = std::move(*OV_CONCAT(ov_try_, __LINE__))

#define OV_CHECK(expr)                                                                \
  do {                                                                                \
    auto ov_check_result = (expr);                                                    \
    if (!ov_check_result) return std::unexpected(std::move(ov_check_result.error())); \
  } while (0)
