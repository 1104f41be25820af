#include "query/link_target.h"

#include <optional>
#include <string>

#include "text/ascii_search.h"
#include "text/char_codec.h"
#include "text/markup_tag.h"

namespace quenlit {
namespace {

constexpr std::size_t npos = std::string_view::npos;

struct Found {
  std::size_t at = npos;  // where in the body the target was named
  Text target;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The `count` bytes of `text` from `at` (fewer at its end) read as hex; -1
// when there are not exactly `count` hex digits there.
long HexAt(std::string_view text, std::size_t at, std::size_t count) {
  if (at > text.size() || count == 0 || count > 6) return -1;
  const std::string_view digits = text.substr(at, count);
  if (digits.size() != count) return -1;
  long value = 0;
  for (char c : digits) {
    if (HexValue(c) < 0) return -1;
    value = value * 16 + HexValue(c);
  }
  return value;
}

// A code point as the target's bytes: ASCII itself, the rest percent-encoded UTF-8.
void AppendCodePoint(Text& out, long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  char utf8[4];
  const std::size_t n = EncodeUtf8(static_cast<char32_t>(cp), utf8);
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < n; ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
}

// The script string literal starting at `at` (its opening quote), decoded;
// nullopt when it is not one or does not end on its line.
std::optional<Text> ScriptString(std::string_view text, std::size_t at) {
  if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return std::nullopt;
  const char quote = text[at];
  Text out;
  for (std::size_t i = at + 1; i < text.size() && out.size() <= kMaxLinkTarget; ++i) {
    const char c = text[i];
    if (c == quote) return out;
    if (c == '\n' || c == '\r') return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    long cp = -1;
    std::size_t used = 0;
    if (text[i] == 'x') {
      used = 2;
      cp = HexAt(text, i + 1, used);
    } else if (text[i] == 'u' && i + 1 < text.size() && text[i + 1] == '{') {
      const std::size_t close = text.find('}', i + 2);
      if (close == npos) return std::nullopt;
      used = close - i;
      cp = HexAt(text, i + 2, close - i - 2);
    } else if (text[i] == 'u') {
      used = 4;
      cp = HexAt(text, i + 1, used);
      const long low = HexAt(text, i + 7, 4);
      if (cp >= 0xD800 && cp <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF &&
          text.substr(i + 5, 2) == "\\u") {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        used = 10;
      }
    } else if (std::string_view("nrtbfv0").find(text[i]) != npos) {
      return std::nullopt;  // a control character: no address holds one
    } else {
      out += text[i];
      continue;
    }
    if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    AppendCodePoint(out, cp);
    i += used;
  }
  return std::nullopt;
}

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
  while (at < text.size() && IsAsciiSpace(text[at])) ++at;
  return at;
}

bool IsNamePart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

// The first location.replace("…"), location.href = "…" or location = "…"
// with a string literal.
Found ScriptTarget(std::string_view body) {
  for (std::size_t at = body.find("location"); at != npos; at = body.find("location", at + 1)) {
    const std::string_view rest = body.substr(at + 8);
    std::size_t next = npos;
    if (rest.starts_with(".replace")) {
      next = SkipSpaces(body, at + 16);
      if (next >= body.size() || body[next] != '(') continue;
      next = SkipSpaces(body, next + 1);
    } else {
      if (rest.starts_with(".href")) {
        next = SkipSpaces(body, at + 13);
      } else if ((at == 0 || !IsNamePart(body[at - 1])) && !rest.empty() && !IsNamePart(rest[0])) {
        next = SkipSpaces(body, at + 8);
      } else {
        continue;
      }
      if (next + 1 >= body.size() || body[next] != '=' || body[next + 1] == '=') continue;
      next = SkipSpaces(body, next + 1);
    }
    if (std::optional<Text> target = ScriptString(body, next)) return {at, *std::move(target)};
  }
  return {};
}

// The address part of a refresh content "0;URL='…'"; quotes and "URL=" optional.
Text RefreshAddress(std::string_view content) {
  std::size_t at = 0;
  while (at < content.size() &&
         ((content[at] >= '0' && content[at] <= '9') || content[at] == '.' || content[at] == ' ')) {
    ++at;
  }
  if (at < content.size() && (content[at] == ';' || content[at] == ',')) ++at;
  std::string_view rest = TrimAsciiSpace(content.substr(at));
  if (FindNoCase(rest, "url") == 0) {
    const std::string_view afterName = TrimAsciiSpace(rest.substr(3));
    if (!afterName.empty() && afterName.front() == '=') rest = TrimAsciiSpace(afterName.substr(1));
  }
  if (!rest.empty() && (rest.front() == '\'' || rest.front() == '"')) {
    const std::size_t close = rest.find(rest.front(), 1);
    rest = rest.substr(1, close == npos ? npos : close - 1);
  }
  Text address;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    address += rest[i];
    if (FindNoCase(rest.substr(i, 5), "&amp;") == 0) i += 4;
  }
  return address;
}

Found RefreshTarget(std::string_view body) {
  for (MarkupTag tag = NextTag(body, "meta"); tag.Found(); tag = NextTag(body, "meta", tag.end)) {
    if (!EqualsNoCase(TrimAsciiSpace(tag.Attribute("http-equiv").value_or("")), "refresh")) {
      continue;
    }
    Text target = RefreshAddress(tag.Attribute("content").value_or(""));
    if (!target.empty()) return {tag.begin, std::move(target)};
  }
  return {};
}

bool Usable(const Text& target) {
  if (target.empty() || target.size() > kMaxLinkTarget) return false;
  for (unsigned char c : target) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

Text LinkTargetFromBody(std::string_view body) {
  Found script = ScriptTarget(body);
  Found refresh = RefreshTarget(body);
  Found& first = refresh.at < script.at ? refresh : script;
  return Usable(first.target) ? first.target : Text();
}

}  // namespace quenlit
