#include "query/plain_text.h"

#include <algorithm>

#include "query/system_texts.h"

namespace quenlit {

UnmarkedText Unmarked(std::string_view colourMarked) {
  UnmarkedText plain;
  bool red = false;
  Text run;
  const auto endRun = [&] {
    if (red && !run.empty()) plain.emphasised.push_back(run);
    run.clear();
  };
  for (std::size_t i = 0; i < colourMarked.size(); ++i) {
    const char c = colourMarked[i];
    if (c == '#' && i + 1 < colourMarked.size() && colourMarked[i + 1] != '#') {
      endRun();
      red = colourMarked[++i] == '6';
      continue;
    }
    if (c == '#' && i + 1 == colourMarked.size()) break;
    if (c == '#') ++i;  // "##"
    plain.text += c;
    if (red) run += c;
  }
  endRun();
  return plain;
}

PlainResult PlainTexts(const Result& result) {
  PlainResult plain;
  UnmarkedText question = Unmarked(result.question);
  // The program's stand-in for an abstract it could not read is no site text.
  const bool read = result.answer && *result.answer != Texts().noAbstract;
  UnmarkedText answer = Unmarked(read ? *result.answer : Text());
  plain.title = question.text;
  plain.question = std::move(question.text);
  plain.abstract = answer.text;
  plain.answer = std::move(answer.text);
  for (std::vector<Text>* words : {&question.emphasised, &answer.emphasised}) {
    for (Text& word : *words) {
      if (std::find(plain.emphasis.begin(), plain.emphasis.end(), word) == plain.emphasis.end()) {
        plain.emphasis.push_back(std::move(word));
      }
    }
  }
  return plain;
}

}  // namespace quenlit
