#include "text/regex_subject.h"

#include <algorithm>
#include <vector>

#include "text/cp936_to_utf8.h"
#include "text/encoding.h"

namespace quenlit {

RegexSubject::RegexSubject(std::string_view text) : RegexSubject(FromText(Text(text))) {}

RegexSubject RegexSubject::FromText(Text text) {
  auto prepared = std::make_shared<Prepared>();
  prepared->text = std::move(text);
  prepared->ok = prepared->map.Build(prepared->text, prepared->utf8);
  return RegexSubject(std::move(prepared));
}

RegexSubject RegexSubject::FromUtf8(std::string utf8) {
  auto prepared = std::make_shared<Prepared>();
  prepared->ok = prepared->map.BuildFromUtf8(std::move(utf8), prepared->text, prepared->utf8);
  return RegexSubject(std::move(prepared));
}

RegexSubject RegexSubject::ForGroupsFromUtf8(PageBuffer utf8) {
  auto prepared = std::make_shared<Prepared>();
  prepared->textKept = false;
  bool copyIsSource = false;
  prepared->ok = Utf8OffsetMap::EngineCopyOfUtf8(utf8.view(), prepared->utf8, copyIsSource);
  if (copyIsSource) prepared->utf8Pages = std::move(utf8);
  return RegexSubject(std::move(prepared));
}

namespace {

// Hears of the characters of one piece as it is converted: whether each comes
// back from UTF-8 as the bytes it was (RoundTripsThroughUtf8, in the same pass).
class RoundTripCheck {
 public:
  explicit RoundTripCheck(std::string_view text) : text_(text) {}
  void AsciiRun(std::size_t, std::size_t) {}
  void Char(std::size_t offset, std::size_t length, std::size_t, char16_t unit) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data()) + offset;
    const unsigned code = length == 2 ? bytes[0] << 8 | bytes[1] : bytes[0];
    ok_ = ok_ && unit != kReplacementChar && table_.Encode(unit) == code;
  }
  bool ok() const { return ok_; }

 private:
  std::string_view text_;
  const Cp936Table& table_ = Cp936Table::Get();
  bool ok_ = true;
};

}  // namespace

std::optional<RegexSubject> RegexSubject::ForGroupsFromCp936(PageBuffer& pages,
                                                             std::span<const std::size_t> ends) {
  const std::size_t total = pages.size();
  if (total > Utf8OffsetMap::kMaxSize) return std::nullopt;
  auto prepared = std::make_shared<Prepared>();
  prepared->textKept = false;
  prepared->ok = true;
  PageBuffer& utf8 = prepared->utf8Pages;
  utf8.Reserve(total + total / 2);
  // Where each piece's copy ends: a piece converted and given back comes back
  // from its copy exactly, should a later one need the text itself.
  std::vector<std::size_t> copyEnds;
  copyEnds.reserve(ends.size());
  std::size_t begin = 0;
  for (const std::size_t end : ends) {
    // Converted one by one, they make the copy Utf8OffsetMap::Build makes of
    // the joined text: every piece that passes ends on a character's end.
    const std::string_view piece = pages.view().substr(begin, end - begin);
    RoundTripCheck check(piece);
    AppendCp936AsUtf8(piece, utf8, check);
    if (!check.ok()) {
      // An invalid byte, or a character split where two pieces meet: the
      // groups need the text itself.
      for (std::size_t j = 0, at = 0; j < copyEnds.size(); ++j) {
        const std::size_t from = j == 0 ? 0 : copyEnds[j - 1];
        const Text back = Utf8ToAnsi(utf8.view().substr(from, copyEnds[j] - from));
        std::copy(back.begin(), back.end(), pages.data() + at);
        at += back.size();
      }
      return std::nullopt;
    }
    copyEnds.push_back(utf8.size());
    pages.Discard(begin, end);
    begin = end;
  }
  return RegexSubject(std::move(prepared));
}

}  // namespace quenlit
