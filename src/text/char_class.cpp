/*
 * Classifies a code point by ICU's Unicode data: alphabetic, or in one of the three number
 * categories, so "½" counts too.
 */
#include "text/char_class.h"

#include <unicode/uchar.h>

namespace text {

bool is_alphanumeric(char32_t c) {
  const auto code = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(code, UCHAR_ALPHABETIC)) return true;
  const auto category = u_charType(code);
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

}  // namespace text
