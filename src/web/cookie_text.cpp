#include "web/cookie_text.h"

#include <vector>

#include "web/header_text.h"

namespace quenlit {
namespace {

// Each piece followed by `separator`, with the last separator cut off.
Text JoinPieces(const std::vector<Text>& pieces, std::string_view separator) {
  Text joined;
  for (const Text& piece : pieces) joined.append(piece).append(separator);
  return Left(joined, static_cast<long>(joined.size()) - static_cast<long>(separator.size()));
}

}  // namespace

Text CollectSetCookies(std::string_view headerBlock) {
  std::vector<Text> entries;
  for (const Text& line : Split(headerBlock, "\r\n")) {
    if (Find(line, "Set-Cookie") == -1) continue;
    entries.push_back(Find(line, ";") == -1 ? Trim(ReplaceAll(line, "Set-Cookie:", "", true))
                                            : Trim(TextBetween(line, "Set-Cookie:", ";")));
  }
  return JoinPieces(entries, "; ");
}

Text CookieName(std::string_view entry) {
  const long equals = Find(entry, "=");
  return Trim(equals == -1 ? entry : entry.substr(0, equals - 1));
}

}  // namespace quenlit
