#pragma once
// The results of the current query (titles, abstracts and addresses, 1-based,
// element k belonging to row k-1 of the result list), the row shown in the
// detail panes, the query's start tick and its page text.
//
// Constructing a store creates its empty arrays; destroying it frees them and
// the page text. Every member is safe to call from any thread: the query
// worker fills the store while the user-interface thread reads it. A closed
// store drops every write, so a cancelled query changes nothing further.

#include <cstdint>
#include <memory>
#include <mutex>

#include "text/gbk_text.h"

namespace quenlit {

class ResultStore {
 public:
  struct Snapshot {
    TextArray questions, answers, addresses;
    long selectedRow = 0;
  };

  // Writes are accepted after Open and dropped after Close (the state a new
  // store starts in is open).
  void Open();
  void Close();

  // The start of a query: start tick set, the three arrays replaced by empty
  // ones, selected row 0.
  void BeginQuery(std::uint32_t startTick);

  void AppendQuestion(Text text);
  void AppendAnswer(Text text);
  void AppendAddress(Text text);
  // Appends `padding` to the abstracts until there are as many as titles.
  void PadAnswers(const Text& padding);
  void SetSelectedRow(long row);

  // The joined pages of the query, after code page conversion. The address
  // stage reads the same immutable text, so no second copy is kept.
  void SetPageText(std::shared_ptr<const Text> text);
  std::shared_ptr<const Text> PageText() const;

  // Element k (1-based) of an array, "" when k is out of range.
  Text Question(long k) const;
  Text Answer(long k) const;
  Text Address(long k) const;
  long QuestionCount() const;
  long AnswerCount() const;
  long AddressCount() const;
  long SelectedRow() const;
  std::uint32_t StartTick() const;
  Snapshot Read() const;

 private:
  mutable std::mutex mutex_;
  bool open_ = true;
  TextArray questions_, answers_, addresses_;
  long selectedRow_ = 0;
  std::uint32_t startTick_ = 0;
  std::shared_ptr<const Text> pageText_ = std::make_shared<const Text>();
};

}  // namespace quenlit
