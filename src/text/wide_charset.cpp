#include "text/wide_charset.h"

namespace quenlit {

DeclaredCharset WidePageCharset(std::string_view headerBlock, std::string_view body) {
  using namespace std::string_view_literals;
  // Longest first: a UTF-32LE mark starts with the UTF-16LE one. The
  // converter reads the order from the mark and drops it.
  if (body.starts_with("\xFF\xFE\0\0"sv) || body.starts_with("\0\0\xFE\xFF"sv)) {
    return NormalizeCharset("utf-32");
  }
  if (body.starts_with("\xFF\xFE"sv) || body.starts_with("\xFE\xFF"sv)) {
    return NormalizeCharset("utf-16");
  }
  const DeclaredCharset declared = CharsetFromHeaders(headerBlock);
  const std::string_view name = declared.name;
  if (name == "utf-16" || name == "utf-32") return NormalizeCharset(std::string(name) + "le");
  for (std::string_view wide : {"utf-16"sv, "utf-32"sv, "ucs-2"sv, "ucs-4"sv}) {
    if (name.starts_with(wide)) return declared;
  }
  return {};
}

}  // namespace quenlit
