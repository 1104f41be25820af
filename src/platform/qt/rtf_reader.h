#pragma once
// A reader for the RTF documents of the rich-text boxes: code page 936 text
// (raw bytes and \'hh escapes, which may split a two-byte character), the font
// and colour tables, \cfN, \fN, \fsN, \plain, \par, \line, \tab, \uN, the
// escaped "\", "{" and "}", nested groups. {\*...} destinations and the
// style sheet, information and picture groups are skipped; other control
// words are ignored.

#include <QTextCursor>
#include <string_view>

namespace quenlit {

// Inserts the text of `rtf` at `cursor`, each run with its colour (colour 0,
// the automatic colour, sets no foreground), font (the table's family, with
// CJK fallbacks) and size. Text that does not start with "{\rtf" is inserted
// as plain code page 936 text. Never fails: malformed or truncated input
// inserts what can be read; unbalanced braces end the document.
void InsertRtf(QTextCursor& cursor, std::string_view rtf);

}  // namespace quenlit
