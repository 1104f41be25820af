#include "text/regex_subject.h"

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

}  // namespace quenlit
