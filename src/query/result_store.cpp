#include "query/result_store.h"

namespace quenlit {

void ResultStore::Open() {
  std::lock_guard lock(mutex_);
  open_ = true;
}

void ResultStore::Close() {
  std::lock_guard lock(mutex_);
  open_ = false;
}

void ResultStore::BeginQuery(std::uint32_t startTick) {
  std::lock_guard lock(mutex_);
  if (!open_) return;
  startTick_ = startTick;
  questions_ = {};
  answers_ = {};
  addresses_ = {};
  selectedRow_ = 0;
}

void ResultStore::AppendQuestion(Text text) {
  std::lock_guard lock(mutex_);
  if (open_) questions_.push_back(std::move(text));
}

void ResultStore::AppendAnswer(Text text) {
  std::lock_guard lock(mutex_);
  if (open_) answers_.push_back(std::move(text));
}

void ResultStore::AppendAddress(Text text) {
  std::lock_guard lock(mutex_);
  if (open_) addresses_.push_back(std::move(text));
}

void ResultStore::PadAnswers(const Text& padding) {
  std::lock_guard lock(mutex_);
  if (open_ && answers_.size() < questions_.size()) answers_.resize(questions_.size(), padding);
}

void ResultStore::SetSelectedRow(long row) {
  std::lock_guard lock(mutex_);
  if (open_) selectedRow_ = row;
}

void ResultStore::SetPageText(std::shared_ptr<const Text> text) {
  std::lock_guard lock(mutex_);
  if (open_ && text) pageText_ = std::move(text);
}

std::shared_ptr<const Text> ResultStore::PageText() const {
  std::lock_guard lock(mutex_);
  return pageText_;
}

Text ResultStore::Question(long k) const {
  std::lock_guard lock(mutex_);
  return ElementAt(questions_, k);
}

Text ResultStore::Answer(long k) const {
  std::lock_guard lock(mutex_);
  return ElementAt(answers_, k);
}

Text ResultStore::Address(long k) const {
  std::lock_guard lock(mutex_);
  return ElementAt(addresses_, k);
}

long ResultStore::QuestionCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<long>(questions_.size());
}

long ResultStore::AnswerCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<long>(answers_.size());
}

long ResultStore::AddressCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<long>(addresses_.size());
}

long ResultStore::SelectedRow() const {
  std::lock_guard lock(mutex_);
  return selectedRow_;
}

std::uint32_t ResultStore::StartTick() const {
  std::lock_guard lock(mutex_);
  return startTick_;
}

ResultStore::Snapshot ResultStore::Read() const {
  std::lock_guard lock(mutex_);
  return {questions_, answers_, addresses_, selectedRow_};
}

}  // namespace quenlit
