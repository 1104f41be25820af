#include "cli/styled_text.h"

#include <algorithm>

#include "cli/display_width.h"
#include "text/encoding.h"
#include "text/utf8_reader.h"

namespace quenlit {
namespace {

constexpr std::string_view kRed = "\x1b[31m";
constexpr std::string_view kDefaultColour = "\x1b[39m";
constexpr std::string_view kEllipsis = "…";

void AppendSpan(StyledText& text, std::string_view utf8, bool emphasis) {
  if (utf8.empty()) return;
  if (!text.empty() && text.back().emphasis == emphasis) {
    text.back().text += PrintableText(utf8);
  } else {
    text.push_back({PrintableText(utf8), emphasis});
  }
}

}  // namespace

StyledText PlainText(std::string_view text) {
  StyledText styled;
  AppendSpan(styled, AnsiToUtf8(text), false);
  return styled;
}

StyledText ColourMarkedText(std::string_view text) {
  // Marks are looked for in the UTF-8 form, where "#" can never be part of a
  // two-byte character.
  const std::string utf8 = AnsiToUtf8(text);
  StyledText styled;
  bool emphasis = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
    if (utf8[i] != '#') continue;
    const char next = utf8[i + 1];
    if (next != '6' && next != '0' && next != '#') continue;
    // "##" is the text's own "#": the first of the two is dropped.
    AppendSpan(styled, std::string_view(utf8).substr(start, i - start), emphasis);
    if (next != '#') emphasis = next == '6';
    start = next == '#' ? i + 1 : i + 2;
    ++i;
  }
  AppendSpan(styled, std::string_view(utf8).substr(start), emphasis);
  return styled;
}

int DisplayWidth(const StyledText& text) {
  int width = 0;
  for (const StyledSpan& span : text) width += DisplayWidth(span.text);
  return width;
}

std::string RenderStyled(const StyledText& text, int columns, bool pad, bool colour) {
  std::string out;
  AppendStyled(out, text, columns >= 0 ? DisplayWidth(text) : 0, columns, pad, colour);
  return out;
}

void AppendStyled(std::string& out, const StyledText& text, int width, int columns, bool pad,
                  bool colour) {
  const bool cut = columns >= 0 && width > columns;
  // Room for the text itself; the ellipsis takes the last column. Text that
  // fits is taken whole.
  int room = cut ? columns - 1 : columns - width;
  for (const StyledSpan& span : text) {
    std::string_view piece = span.text;
    bool last = false;
    if (cut) {
      int used = 0;
      piece = piece.substr(0, PrefixFitting(piece, std::max(room, 0), &used));
      room -= used;
      last = piece.size() < span.text.size();
    }
    if (colour && span.emphasis && !piece.empty()) {
      out.append(kRed).append(piece).append(kDefaultColour);
    } else {
      out.append(piece);
    }
    if (last) break;
  }
  if (cut && columns > 0) {
    // A wide character that did not fit may leave one column over.
    out.append(static_cast<std::size_t>(room), ' ');
    out.append(kEllipsis);
    room = 0;
  }
  if (pad && columns >= 0 && room > 0) out.append(static_cast<std::size_t>(room), ' ');
}

}  // namespace quenlit
