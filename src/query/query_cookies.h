#pragma once
// The cookies a query's pages set, carried to the later pages of the same
// query as a browser would. Lives for one query; nothing is kept after it or
// written anywhere. Not thread-safe: one query's worker owns it.

#include <functional>
#include <map>
#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

class QueryCookies {
 public:
  // Takes the cookies that `headerBlock` (the raw header block of the
  // response from `address`) sets, for the host of `address` (with its port
  // when named). A later cookie replaces an earlier one of the same name;
  // "name=deleted" drops it. Attributes are ignored.
  void Take(std::string_view address, std::string_view headerBlock);

  // "Cookie: name=value; …" for a request to `address`: only the cookies its
  // host set. Empty when that host set none, so that the request is sent
  // exactly as without cookies.
  Text HeaderLine(std::string_view address) const;

 private:
  std::map<Text, Text, std::less<>> byHost_;  // host → cookie text ("a=1; b=2")
};

}  // namespace quenlit
