#pragma once
// The cookies a query's pages set, carried to the later pages of the same
// query as a browser would. Lives for one query; nothing is kept after it or
// written anywhere. Not thread-safe: one query's worker owns it.
//
// Bounded, so that a site cannot make a query slow or large with cookies:
// each host keeps at most kMaxCookiesPerHost cookies of at most
// kMaxCookieBytes each; every Take costs time linear in its header block.

#include <cstddef>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "text/gbk_text.h"

namespace quenlit {

inline constexpr std::size_t kMaxCookiesPerHost = 50;
inline constexpr std::size_t kMaxCookieBytes = 4096;  // "name=value"

class QueryCookies {
 public:
  // Takes the cookies that `headerBlock` (the raw header block of the
  // response from `address`) sets, for the host of `address` (with its port
  // when named). A later cookie replaces an earlier one of the same name and
  // goes first; "name=deleted" drops it. Attributes are ignored. A new name
  // beyond the host's cap, or a cookie over kMaxCookieBytes, is dropped and
  // counted in Dropped().
  void Take(std::string_view address, std::string_view headerBlock);

  // "Cookie: name=value; …" for a request to `address`: only the cookies its
  // host set. Empty when that host set none, so that the request is sent
  // exactly as without cookies.
  Text HeaderLine(std::string_view address) const;

  // How many cookies Take has dropped for the caps so far.
  std::size_t Dropped() const { return dropped_; }

 private:
  struct Cookie {
    Text name, entry;  // entry: "name=value" as sent
  };
  using Jar = std::vector<Cookie>;  // in the order sent, the latest first

  void Put(Jar& jar, std::string_view entry);

  std::map<Text, Jar, std::less<>> byHost_;
  std::size_t dropped_ = 0;
};

}  // namespace quenlit
