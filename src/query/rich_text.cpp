#include "query/rich_text.h"

namespace quenlit {
namespace {

void AppendEscaped(std::string_view text, Text& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
      out += c;
      out += text[++i];
      continue;
    }
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
}

}  // namespace

Text ColouredRtf(std::string_view colourMarked) {
  Text rtf(kRtfHeader);
  rtf.reserve(kRtfHeader.size() + colourMarked.size() * 2 + 16);
  const std::vector<Text> pieces = Split(colourMarked, "#");
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const std::string_view piece = pieces[i];
    rtf += "\\cf";
    AppendEscaped(piece.substr(0, 1), rtf);
    rtf += ' ';
    if (!piece.empty()) AppendEscaped(piece.substr(1), rtf);
  }
  rtf += '}';
  return rtf;
}

void ShowRichText(const Text& text, Controls& controls, std::string_view richTextBox) {
  controls.SetRichText(richTextBox, Text());
  controls.SetRichText(richTextBox, ColouredRtf(text));
}

}  // namespace quenlit
