#include "text/regex_subject.h"

#include "text/cp936_to_utf8.h"
#include "text/encoding.h"
#include "text/large_buffer.h"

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

RegexSubject RegexSubject::ForGroupsFromUtf8(std::string utf8) {
  auto prepared = std::make_shared<Prepared>();
  prepared->textKept = false;
  prepared->ok = Utf8OffsetMap::EngineCopyOfUtf8(std::move(utf8), prepared->utf8);
  return RegexSubject(std::move(prepared));
}

std::optional<RegexSubject> RegexSubject::ForGroupsFromCp936(std::span<std::string> pieces) {
  std::size_t total = 0;
  for (const std::string& piece : pieces) {
    // A piece that does not come back whole (an invalid byte, a character
    // split where two pieces meet) needs the text itself for its groups.
    if (!RoundTripsThroughUtf8(piece)) return std::nullopt;
    total += piece.size();
  }
  auto prepared = std::make_shared<Prepared>();
  prepared->textKept = false;
  prepared->ok = total <= Utf8OffsetMap::kMaxSize;
  if (!prepared->ok) return RegexSubject(std::move(prepared));
  // The copy Utf8OffsetMap::Build makes of the joined text: every piece ends
  // on a character's end, so converting them one by one writes the same.
  ReserveLarge(prepared->utf8, total + total / 2);
  for (std::string& piece : pieces) {
    AppendCp936AsUtf8(piece, prepared->utf8, NoCp936Sink{});
    ReleaseLarge(piece);
  }
  return RegexSubject(std::move(prepared));
}

}  // namespace quenlit
