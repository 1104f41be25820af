#include "platform/qt/rtf_reader.h"

#include <QColor>
#include <QTextCharFormat>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/qt/cjk_font.h"
#include "platform/qt/qt_text.h"

namespace quenlit {

namespace {

enum class Destination { kText, kFontTable, kColourTable, kSkip };

struct GroupState {
  Destination destination = Destination::kText;
  int font = -1;  // -1: the document's default font
  int colour = 0;
  int halfPoints = 24;
  int unicodeSkip = 1;
};

bool IsTrailByte(unsigned char c) {
  return c >= 0x40 && c <= 0xFE && c != 0x7F;
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class RtfReader {
 public:
  RtfReader(QTextCursor& cursor, std::string_view rtf) : cursor_(cursor), in_(rtf) {}

  void Read() {
    while (pos_ < in_.size()) {
      const char c = in_[pos_++];
      if (c == '{') {
        FlushText();
        groups_.push_back(State());
      } else if (c == '}') {
        EndGroup();
        if (groups_.empty()) break;  // the document's closing brace
      } else if (c == '\\') {
        ReadControl();
      } else if (c != '\r' && c != '\n') {
        Byte(c);
        // A raw two-byte character goes in whole: its second byte may look
        // like "\\", "{" or "}" and is text all the same.
        if (IsLeadByte(static_cast<unsigned char>(c)) && pos_ < in_.size() &&
            IsTrailByte(static_cast<unsigned char>(in_[pos_]))) {
          Byte(in_[pos_++]);
        }
      }
    }
    FlushText();
  }

 private:
  GroupState& State() { return groups_.empty() ? outside_ : groups_.back(); }

  void EndGroup() {
    if (groups_.empty()) return;
    const Destination leaving = State().destination;
    FlushText();
    if (leaving == Destination::kFontTable) EndFontEntry();
    groups_.pop_back();
  }

  void ReadControl() {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    const std::size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
    const std::string_view word = in_.substr(start, pos_ - start);
    bool hasParam = false;
    bool negative = false;
    long param = 0;
    if (pos_ < in_.size() && in_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    while (pos_ < in_.size() && IsDigit(in_[pos_])) {
      hasParam = true;
      if (param < 1'000'000'000) param = param * 10 + (in_[pos_] - '0');
      ++pos_;
    }
    if (negative) param = -param;
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
    ControlWord(word, hasParam ? param : -1, hasParam);
  }

  void ControlSymbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        Byte(c);
        break;
      case '\'': {
        // Two hex digits; a cut or broken escape is dropped with its digits.
        const int high = pos_ < in_.size() ? HexValue(in_[pos_]) : -1;
        if (high < 0) return;
        ++pos_;
        const int low = pos_ < in_.size() ? HexValue(in_[pos_]) : -1;
        if (low < 0) return;
        ++pos_;
        if (skipBytes_ > 0) {
          --skipBytes_;
        } else {
          Byte(static_cast<char>(high * 16 + low));
        }
        break;
      }
      case '*':
        if (!groups_.empty()) State().destination = Destination::kSkip;
        break;
      case '~':
        Unicode(0x00A0);
        break;
      case '_':
        Unicode(0x2011);
        break;
      case '\r':
      case '\n':
        Paragraph();
        break;
      default:
        break;
    }
  }

  void ControlWord(std::string_view word, long param, bool hasParam) {
    GroupState& state = State();
    if (word == "fonttbl") {
      state.destination = Destination::kFontTable;
    } else if (word == "colortbl") {
      state.destination = Destination::kColourTable;
      colourPending_ = {};
    } else if (word == "stylesheet" || word == "info" || word == "pict") {
      state.destination = Destination::kSkip;
    } else if (state.destination == Destination::kFontTable) {
      if (word == "f") {
        EndFontEntry();
        fontEntry_ = static_cast<int>(param);
      }
    } else if (state.destination == Destination::kColourTable) {
      const int value = static_cast<int>(std::clamp(param, 0L, 255L));
      if (word == "red") colourPending_.red = value;
      if (word == "green") colourPending_.green = value;
      if (word == "blue") colourPending_.blue = value;
      colourPending_.set = true;
    } else if (state.destination == Destination::kText) {
      TextControlWord(state, word, param, hasParam);
    }
  }

  void TextControlWord(GroupState& state, std::string_view word, long param, bool hasParam) {
    if (word == "par") {
      Paragraph();
    } else if (word == "line") {
      Unicode(0x2028);
    } else if (word == "tab") {
      Unicode('\t');
    } else if (word == "cf") {
      Format([&] { state.colour = hasParam ? static_cast<int>(param) : 0; });
    } else if (word == "f") {
      Format([&] { state.font = static_cast<int>(param); });
    } else if (word == "fs") {
      Format([&] { state.halfPoints = hasParam && param > 0 ? static_cast<int>(param) : 24; });
    } else if (word == "plain") {
      Format([&] {
        state.font = -1;
        state.colour = 0;
        state.halfPoints = 24;
      });
    } else if (word == "deff") {
      defaultFont_ = static_cast<int>(param);
    } else if (word == "uc") {
      state.unicodeSkip = hasParam && param >= 0 ? static_cast<int>(param) : 1;
    } else if (word == "u" && hasParam) {
      Unicode(static_cast<char16_t>(param < 0 ? param + 65536 : param));
      skipBytes_ = state.unicodeSkip;
    }
  }

  template <typename Change>
  void Format(Change change) {
    FlushText();
    change();
  }

  void Byte(char c) {
    switch (State().destination) {
      case Destination::kText:
        if (skipBytes_ > 0) {
          --skipBytes_;
        } else {
          text_ += c;
        }
        break;
      case Destination::kFontTable:
        if (c == ';') {
          EndFontEntry();
        } else {
          fontName_ += c;
        }
        break;
      case Destination::kColourTable:
        if (c == ';') {
          colours_.push_back(colourPending_.set ? QColor(colourPending_.red, colourPending_.green,
                                                         colourPending_.blue)
                                                : QColor());
          colourPending_ = {};
        }
        break;
      case Destination::kSkip:
        break;
    }
  }

  void EndFontEntry() {
    if (fontEntry_ >= 0) fonts_[fontEntry_] = ToQString(fontName_).trimmed();
    fontEntry_ = -1;
    fontName_.clear();
  }

  void Unicode(char16_t unit) {
    if (State().destination != Destination::kText) return;
    FlushText();
    cursor_.insertText(QString(QChar(unit)), CurrentFormat());
  }

  void Paragraph() {
    if (State().destination != Destination::kText) return;
    FlushText();
    cursor_.insertBlock();
  }

  void FlushText() {
    if (text_.empty()) return;
    cursor_.insertText(ToQString(text_), CurrentFormat());
    text_.clear();
  }

  QTextCharFormat CurrentFormat() {
    const GroupState& state = State();
    QTextCharFormat format;
    const auto font = fonts_.find(state.font >= 0 ? state.font : defaultFont_);
    format.setFontFamilies(CjkFamilies(font != fonts_.end() ? font->second : QString()));
    format.setFontPointSize(state.halfPoints / 2.0);
    if (state.colour > 0 && state.colour < static_cast<int>(colours_.size()) &&
        colours_[static_cast<std::size_t>(state.colour)].isValid()) {
      format.setForeground(colours_[static_cast<std::size_t>(state.colour)]);
    }
    return format;
  }

  struct PendingColour {
    int red = 0, green = 0, blue = 0;
    bool set = false;
  };

  QTextCursor& cursor_;
  std::string_view in_;
  std::size_t pos_ = 0;
  std::vector<GroupState> groups_;
  GroupState outside_;  // the state the document group starts from
  std::string text_;    // code page 936 bytes waiting for their format
  int skipBytes_ = 0;   // fallback bytes after \uN
  int defaultFont_ = 0;
  std::map<int, QString> fonts_;
  int fontEntry_ = -1;
  std::string fontName_;
  std::vector<QColor> colours_;
  PendingColour colourPending_;
};

}  // namespace

void InsertRtf(QTextCursor& cursor, std::string_view rtf) {
  if (!rtf.starts_with("{\\rtf")) {
    cursor.insertText(ToQString(rtf));
    return;
  }
  RtfReader(cursor, rtf).Read();
}

}  // namespace quenlit
