#include "web/text_stream.h"

#include <algorithm>

#include "text/charset_to_ansi.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

bool IsUtf8Name(std::string_view name) {
  const Text lower = AsciiLower(name);
  return lower == "utf-8" || lower == "utf8";
}

}  // namespace

bool TextStream::SetCharset(std::string_view name) {
  const bool plausible =
      !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '-' || c == '_' || c == '.' || c == ':';
      });
  if (!plausible) return false;
  const std::string candidate(name);
  if (!IsUtf8Name(candidate) && !CharsetToAnsi({}, candidate)) return false;
  charset_ = candidate;
  return true;
}

Text TextStream::ReadText() const {
  if (charset_.empty()) return BytesToText(bytes_);
  // SetCharset took only a name the converter knows.
  return BytesToText(IsUtf8Name(charset_) ? Utf8ToAnsi(bytes_)
                                          : CharsetToAnsi(bytes_, charset_).value_or(Text()));
}

}  // namespace quenlit
