#include "web/cookie_text.h"

namespace quenlit {

Text CookieName(std::string_view entry) {
  const long equals = Find(entry, "=");
  return Trim(equals == -1 ? entry : entry.substr(0, equals - 1));
}

}  // namespace quenlit
