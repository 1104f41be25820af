#pragma once
// The rows a query listed on stdout, group after group, numbered on as the
// table counts them: a table, JSON lines or CSV records.

#include <cstddef>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "cli/terminal_info.h"
#include "query/result.h"
#include "query/source_table.h"

namespace quenlit {

enum class ListingFormat { kTable, kJson, kCsv };

struct ListedRow {
  const SourceRow* source;  // the row's source: names it, and says how its address opens
  Result result;
};

class ResultListing {
 public:
  // `tagged`: each row names its source (a table column, a "source" field).
  // `resolve`: the address "查看原文" opens is given, or stands for the
  // table's address. `colour`: emphasis in red in the table.
  ResultListing(ListingFormat format, bool tagged, bool resolve, bool colour,
                const TerminalInfo& terminal);

  // Appends `rows` and writes them to `out`, numbered after those before
  // (a table from 1, JSON and CSV from 0 as "row"); CSV's header comes
  // before the first group. Resolving takes a request per row.
  void Add(std::vector<ListedRow> rows, std::ostream& out);

  std::size_t Size() const { return rows_.size(); }
  // Row `number` as the table counts (1-based); nothing when not listed.
  const ListedRow* Row(std::size_t number) const;

 private:
  void WriteTable(std::span<const ListedRow> rows, std::size_t first, std::ostream& out) const;
  std::optional<Text> Open(const ListedRow& row) const;

  ListingFormat format_;
  bool tagged_, resolve_, colour_;
  TerminalInfo terminal_;
  std::vector<ListedRow> rows_;
};

}  // namespace quenlit
