/*
 * Cuts long code page 936 text at a character boundary and marks the cut.
 */
#include "ui/shown_text.h"

#include "text/encoding.h"

namespace quenlit {

Text ShownText(std::string_view text, bool colourMarked) {
  if (text.size() <= kMaxShownBytes) return Text(text);
  std::size_t end = 0;
  while (end < kMaxShownBytes) {
    const std::size_t next = end + (IsLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
    // A two-byte character starting at byte 4095 would end at 4097, so the cut falls before it, at
    // 4095.
    if (next > kMaxShownBytes) break;
    end = next;
  }
  Text shown(text.substr(0, end));
  if (colourMarked) {
    while (!shown.empty() && shown.back() == '#') shown.pop_back();
  }
  static const Text kEllipsis = Utf8ToAnsi("…");
  return shown + kEllipsis;
}

}  // namespace quenlit
