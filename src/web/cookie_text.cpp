#include "web/cookie_text.h"

#include <unordered_set>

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

Text MergeCookies(Text& sent, Text& received) {
  sent = RemoveSpaces(sent);
  received = RemoveSpaces(received);
  std::vector<Text> merged = Split(received, ";");
  // Sets, so that a response with thousands of cookies costs linear time.
  std::unordered_set<Text> names;
  for (const Text& entry : merged) names.insert(CookieName(entry));
  for (const Text& old : Split(sent, ";")) {
    if (names.insert(CookieName(old)).second) merged.push_back(old);
  }
  std::erase_if(merged, [](const Text& entry) { return Right(entry, 8) == "=deleted"; });
  sent = JoinDistinct(JoinPieces(merged, "; "), "; ");
  return sent;
}

Text CookieName(std::string_view entry) {
  const long equals = Find(entry, "=");
  return Trim(equals == -1 ? entry : entry.substr(0, equals - 1));
}

Text JoinDistinct(std::string_view text, std::string_view separator) {
  std::vector<Text> kept;
  std::unordered_set<Text> seen;
  for (Text& piece : Split(text, separator)) {
    if (seen.insert(piece).second) kept.push_back(std::move(piece));
  }
  return JoinPieces(kept, separator);
}

}  // namespace quenlit
