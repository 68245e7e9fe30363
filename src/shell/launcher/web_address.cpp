#include "shell/launcher/web_address.h"

#include "base/outcome.h"
#include "text/case.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace shell {
namespace {

constexpr std::size_t kMaxAddressBytes = 2048;

// Controls of both blocks, the space, and every other White_Space character.
bool forbidden_in_address(char32_t c) { return c <= 0x20 || (c >= 0x7F && c <= 0x9F) || text::is_white_space(c); }

}  // namespace

ov::Outcome<void> check_web_address(std::string_view address) {
  if (address.empty() || address.size() > kMaxAddressBytes) {
    return std::unexpected(std::string("That link is not a usable address."));
  }
  for (std::size_t i = 0; i < address.size();) {
    if (forbidden_in_address(text::next_scalar(address, i))) {
      return std::unexpected(std::string("That link has characters a web address cannot contain."));
    }
  }
  // Only the ASCII capitals fold: the scheme test must not be fooled by
  // letters whose full lower-case form happens to be ASCII.
  const std::string folded = text::ascii_lower(address.substr(0, 8));
  if (!folded.starts_with("https://") && !folded.starts_with("http://")) {
    return std::unexpected(std::string("Only web links can be opened from the app."));
  }
  return {};
}

}  // namespace shell
