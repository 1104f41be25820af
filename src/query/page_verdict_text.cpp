#include "query/page_verdict_text.h"

#include "query/html_to_text.h"
#include "text/ascii_search.h"
#include "text/encoding.h"
#include "text/utf8_reader.h"

namespace quenlit {
namespace {

constexpr std::size_t npos = std::string_view::npos;

Text AsCp936(std::string_view bytes) {
  return IsValidUtf8(bytes) ? Utf8ToAnsi(bytes) : Text(bytes);
}

// Where the element opened at `at` (by "<" + `name`) ends: after its end tag,
// or the end of `text` when it has none.
std::size_t PastElement(std::string_view text, std::size_t at, std::string_view endTag) {
  const std::size_t close = FindNoCase(text, endTag, at);
  if (close == npos) return text.size();
  const std::size_t end = text.find('>', close);
  return end == npos ? text.size() : end + 1;
}

// Whether `text` at `at` opens the element `name` ("<name" then ">", "/" or space).
bool Opens(std::string_view text, std::size_t at, std::string_view name) {
  if (FindNoCase(text.substr(at, name.size() + 1), name) != 1) return false;
  const std::size_t after = at + 1 + name.size();
  return after < text.size() &&
         (text[after] == '>' || text[after] == '/' || IsAsciiSpace(text[after]));
}

}  // namespace

Text ShownForm(std::string_view text) {
  Text spaced = ReplaceAll(ReplaceAll(text, "\xA1\xA1", " "), "\xA3\xAC", ",");
  Text shown;
  shown.reserve(spaced.size());
  // ASCII white space is never part of a two-byte character.
  for (const char c : spaced) {
    if (!IsAsciiSpace(c)) {
      shown += c;
    } else if (!shown.empty() && shown.back() != ' ') {
      shown += ' ';
    }
  }
  if (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

Text ShownTitle(std::string_view body) {
  for (std::size_t at = body.find('<'); at != npos; at = body.find('<', at)) {
    if (body.substr(at, 4) == "<!--") {
      const std::size_t close = body.find("-->", at + 4);
      at = close == npos ? body.size() : close + 3;
    } else if (Opens(body, at, "script")) {
      at = PastElement(body, at, "</script");
    } else if (Opens(body, at, "style")) {
      at = PastElement(body, at, "</style");
    } else if (Opens(body, at, "title")) {
      const std::size_t open = body.find('>', at);
      const std::size_t close = open == npos ? npos : FindNoCase(body, "</title", open + 1);
      if (close == npos) return {};
      // The title holds text only: HtmlToText decodes its references.
      return ShownForm(HtmlToText(AsCp936(body.substr(open + 1, close - open - 1))));
    } else {
      ++at;
    }
  }
  return {};
}

Text ShownText(std::string_view body) {
  return ShownForm(HtmlToText(AsCp936(body)));
}

}  // namespace quenlit
