#include "query/result_address.h"

namespace quenlit {
namespace {

// Whether `prefix` is "scheme://authority" with nothing after the authority.
bool EndsAtTheHost(std::string_view prefix) {
  const std::size_t scheme = prefix.find("://");
  if (scheme == std::string_view::npos) return false;
  return prefix.find_first_of("/?#", scheme + 3) == std::string_view::npos;
}

}  // namespace

Text ResultAddress(std::string_view prefix, std::string_view found) {
  if (Find(found, "http") > 0) return Text(found);
  Text address(prefix);
  if (EndsAtTheHost(prefix) && !found.starts_with('/')) address += '/';
  address += found;
  return address;
}

}  // namespace quenlit
