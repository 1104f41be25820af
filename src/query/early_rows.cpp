#include "query/early_rows.h"

#include "query/extraction.h"

namespace quenlit {

void EarlyRows::PagesIn(const ResultPages& soFar) {
  // The joined text is the stages' own: a copy, for the pages still to come
  // join the original.
  ResultPages pages;
  pages.pages = soFar.pages;
  pages.bodies.Append(soFar.bodies.view());
  const RegexSubject subject = JoinPages(std::move(pages), request_.row.traits.pageEncoding);
  QuestionStage stage =
      ExtractQuestions(subject, request_.row.questionPattern, request_.row.traits);
  if (!stage.accepted || stage.results.empty()) return;
  store_.Publish(stage.results);
  if (listed_.empty()) events_.RowsCleared();
  std::vector<RowCells> rows;
  rows.reserve(stage.results.size());
  for (const Result& result : stage.results) rows.push_back({result.title, result.abstract});
  Show(rows, 0);
}

void EarlyRows::Begin(std::size_t rows) {
  if (!listed_.empty() && rows >= listed_.size()) return;
  listed_.clear();
  events_.RowsCleared();
}

void EarlyRows::Abandon() {
  if (listed_.empty()) return;
  listed_.clear();
  events_.RowsCleared();
}

void EarlyRows::Add(const std::vector<RowCells>& rows) {
  Show(rows, next_);
  next_ += rows.size();
}

void EarlyRows::Show(const std::vector<RowCells>& rows, std::size_t from) {
  std::vector<CellUpdate> changed;
  std::vector<RowCells> added;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::size_t row = from + i;
    if (row >= listed_.size()) {
      added.push_back(rows[i]);
      continue;
    }
    const int index = static_cast<int>(row);
    if (rows[i].title != listed_[row].title) changed.push_back({index, 0, rows[i].title});
    if (rows[i].abstract != listed_[row].abstract) changed.push_back({index, 1, rows[i].abstract});
    listed_[row] = rows[i];
  }
  if (!changed.empty()) events_.CellsChanged(changed);
  if (!added.empty()) {
    listed_.insert(listed_.end(), added.begin(), added.end());
    events_.RowsAdded(added);
  }
}

}  // namespace quenlit
