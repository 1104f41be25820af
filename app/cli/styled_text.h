#pragma once
// Text for the terminal: emphasised and plain runs of printable UTF-8, cut to
// a number of columns and written with or without colour.

#include <string>
#include <string_view>
#include <vector>

#include "text/gbk_text.h"
#include "text/printable_text.h"

namespace quenlit {

struct StyledSpan {
  std::string text;  // UTF-8, printable (see PrintableText)
  bool emphasis = false;
};
using StyledText = std::vector<StyledSpan>;

// Code page 936 text without emphasis.
StyledText PlainText(std::string_view text);

// Colour-marked code page 936 text: "#6" starts the emphasis, "#0" ends it;
// both marks are dropped, "##" shows as "#", any other "#" is kept as it is.
StyledText ColourMarkedText(std::string_view text);

int DisplayWidth(const StyledText& text);

// The text fitted into `columns` columns: cut on a character boundary with
// "…" as its last column when it is wider, then padded with spaces to
// `columns` when `pad` is set. A negative `columns` means no limit and no
// padding. With `colour`, emphasised runs are written in red.
std::string RenderStyled(const StyledText& text, int columns, bool pad, bool colour);

// RenderStyled's text appended to `out`, for a text whose DisplayWidth is
// `width` (measured once by a caller that lays many texts out).
void AppendStyled(std::string& out, const StyledText& text, int width, int columns, bool pad,
                  bool colour);

}  // namespace quenlit
