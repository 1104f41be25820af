#include "text/printable_text.h"

#include "text/utf8_reader.h"

namespace quenlit {

std::string PrintableText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // What stands as it is (printable ASCII, valid characters that are no
  // control) is copied a run at a time; only the rest is rewritten.
  std::size_t run = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      ++i;
      continue;
    }
    const Utf8Char c = ReadUtf8Char(utf8.substr(i));
    if (c.valid && !IsControlCharacter(c.code)) {
      i += c.size;
      continue;
    }
    out.append(utf8.substr(run, i - run));
    if (c.code == '\t' || c.code == '\n' || c.code == '\r') {
      out += ' ';
    } else {
      AppendUtf8(out, kReplacementChar);
    }
    i += c.size;
    run = i;
  }
  out.append(utf8.substr(run));
  return out;
}

}  // namespace quenlit
