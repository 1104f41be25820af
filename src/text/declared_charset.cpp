/*
 * Finds the charset label a page declares and sorts it into a family. Header and meta lookups each
 * cut out a raw label and pass it to NormalizeCharset, the one place that judges it, so an absent
 * label and an unusable one both come back as kNone. That shared answer lets a bad header fall
 * through to the meta tags. No state is kept between calls.
 */
#include "text/declared_charset.h"

#include <iconv.h>

#include <algorithm>
#include <array>

#include "text/ascii_search.h"
#include "text/markup_tag.h"

namespace quenlit {
namespace {

constexpr std::size_t kMaxLabel = 40;

// Compared with the already lower-cased label, so entries must be lower case.
constexpr std::array<std::string_view, 10> kCp936Labels = {
    "gbk",      "gb2312",     "gb18030", "cp936", "x-gbk",
    "csgb2312", "gb_2312-80", "euc-cn",  "ms936", "windows-936"};

bool IsLabelByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
         c == ':' || c == '(' || c == ')';
}

// Whether iconv can read `name` (lower-case label bytes only).
bool IconvKnows(const std::string& name) {
  // Opened only as a probe and closed at once; no text is converted.
  const iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

std::string_view Unquoted(std::string_view value) {
  value = TrimAsciiSpace(value);
  while (!value.empty() && (value.front() == '"' || value.front() == '\'')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.remove_suffix(1);
  // Trimmed again because the quotes may have enclosed spaces, as in `" gbk "`.
  return TrimAsciiSpace(value);
}

// The value after "charset" "=" in a Content-Type value or meta content;
// empty when absent. Ends at ";", a space or a quote.
std::string_view CharsetParameter(std::string_view value) {
  // An occurrence without "=" is passed over: in "charsets; charset=gbk" the match at 0 is
  // followed by "s", so the search goes on to the one at 10.
  for (std::size_t at = FindNoCase(value, "charset"); at != std::string_view::npos;
       at = FindNoCase(value, "charset", at + 1)) {
    std::string_view rest = TrimAsciiSpace(value.substr(at + 7));
    if (rest.empty() || rest.front() != '=') continue;
    rest = TrimAsciiSpace(rest.substr(1));
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) rest.remove_prefix(1);
    // Also stops at the closing quote, since only the opening one was removed. With no terminator,
    // end is npos and substr takes the rest.
    const std::size_t end = rest.find_first_of("; \t\"'");
    return rest.substr(0, end);
  }
  return {};
}

}  // namespace

DeclaredCharset NormalizeCharset(std::string_view label) {
  label = Unquoted(label);
  std::string name;
  for (char c : label) name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  // Checked before iconv sees the name: "/" is no label byte, so a suffix such as "//IGNORE"
  // cannot reach iconv_open.
  if (name.empty() || name.size() > kMaxLabel ||
      !std::all_of(name.begin(), name.end(), IsLabelByte)) {
    return {};
  }
  // The name keeps its own spelling, so "utf8" and "utf-8" share a family but compare unequal as
  // DeclaredCharset.
  if (name == "utf-8" || name == "utf8") return {CharsetFamily::kUtf8, name};
  if (std::find(kCp936Labels.begin(), kCp936Labels.end(), name) != kCp936Labels.end()) {
    return {CharsetFamily::kCp936, name};
  }
  if (!IconvKnows(name)) return {};
  return {CharsetFamily::kOther, name};
}

DeclaredCharset CharsetFromHeaders(std::string_view headerBlock) {
  std::size_t start = 0;
  while (start < headerBlock.size()) {
    std::size_t end = headerBlock.find('\n', start);
    if (end == std::string_view::npos) end = headerBlock.size();
    const std::string_view line = headerBlock.substr(start, end - start);
    start = end + 1;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos ||
        !EqualsNoCase(TrimAsciiSpace(line.substr(0, colon)), "content-type")) {
      continue;
    }
    // The first Content-Type line decides, even when its charset is missing or unusable.
    return NormalizeCharset(CharsetParameter(line.substr(colon + 1)));
  }
  return {};
}

DeclaredCharset CharsetFromMeta(std::string_view body) {
  const std::string_view head = body.substr(0, kMetaScanBytes);
  for (MarkupTag tag = NextTag(head, "meta"); tag.Found(); tag = NextTag(head, "meta", tag.end)) {
    DeclaredCharset declared;
    // A charset attribute, even an unusable one, keeps this tag's http-equiv from being
    // considered.
    if (const auto charset = tag.Attribute("charset")) {
      declared = NormalizeCharset(*charset);
    } else if (EqualsNoCase(Unquoted(tag.Attribute("http-equiv").value_or("")), "content-type")) {
      declared = NormalizeCharset(CharsetParameter(tag.Attribute("content").value_or("")));
    }
    if (declared.family != CharsetFamily::kNone) return declared;
  }
  return {};
}

DeclaredCharset DeclaredPageCharset(std::string_view headerBlock, std::string_view body) {
  DeclaredCharset declared = CharsetFromHeaders(headerBlock);
  return declared.family != CharsetFamily::kNone ? declared : CharsetFromMeta(body);
}

}  // namespace quenlit
