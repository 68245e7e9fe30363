// Compiled by the tests alone, never into a program: the formatter's check of
// a pattern against its arguments happens at compile time, so its test is a
// compilation. As it stands the call matches its pattern and compiles; with
// FORMAT_FEWER_ARGUMENTS or FORMAT_MORE_ARGUMENTS defined it does not.
#include <string>

#include "base/format.h"

std::string formatted() {
#if defined(FORMAT_FEWER_ARGUMENTS)
  return ov::format("a {} b {} c", 1);
#elif defined(FORMAT_MORE_ARGUMENTS)
  return ov::format("a {} b", 1, 2);
#else
  return ov::format("a {} b {} c", 1, 2);
#endif
}
