#include "cli/result_listing.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "cli/text_table.h"
#include "query/detail_view.h"
#include "query/result_csv.h"
#include "query/result_json.h"
#include "text/encoding.h"

namespace quenlit {

ResultListing::ResultListing(ListingFormat format, bool tagged, bool resolve, bool colour,
                             const TerminalInfo& terminal)
    : format_(format), tagged_(tagged), resolve_(resolve), colour_(colour), terminal_(terminal) {}

std::optional<Text> ResultListing::Open(const ListedRow& row) const {
  return resolve_ ? AddressToOpen(row.result, row.source->traits) : std::nullopt;
}

void ResultListing::Add(std::vector<ListedRow> rows, std::ostream& out) {
  const std::size_t first = rows_.size();
  if (format_ == ListingFormat::kTable) {
    WriteTable(rows, first, out);
  } else {
    if (format_ == ListingFormat::kCsv && first == 0) out << CsvHeader(resolve_, tagged_);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int number = static_cast<int>(first + i);
      const std::optional<std::string> source =
          tagged_ ? std::optional(AnsiToUtf8(rows[i].source->name)) : std::nullopt;
      const std::optional<Text> open = Open(rows[i]);
      // Flushed record by record: resolving takes a request per row.
      out << (format_ == ListingFormat::kJson
                  ? ResultJson(number, rows[i].result, resolve_, open, source) + '\n'
                  : ResultCsv(number, rows[i].result, resolve_, open, source))
          << std::flush;
    }
  }
  std::ranges::move(rows, std::back_inserter(rows_));
}

const ListedRow* ResultListing::Row(std::size_t number) const {
  return number >= 1 && number <= rows_.size() ? &rows_[number - 1] : nullptr;
}

// Number, [source,] title, abstract and address; title and abstract from the
// colour-marked texts, so that emphasis can be coloured.
void ResultListing::WriteTable(std::span<const ListedRow> rows, std::size_t first,
                               std::ostream& out) const {
  if (rows.empty()) return;
  std::vector<TableRow> table;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Result& result = rows[i].result;
    const Text address =
        resolve_ ? Open(rows[i]).value_or(Text()) : result.address.value_or(Text());
    TableRow cells = {PlainText(std::to_string(first + i + 1))};
    if (tagged_) cells.push_back(PlainText(rows[i].source->name));
    cells.push_back(ColourMarkedText(result.question));
    cells.push_back(result.answer ? ColourMarkedText(*result.answer) : PlainText(result.abstract));
    cells.push_back(PlainText(address));
    table.push_back(std::move(cells));
  }
  quenlit::WriteTable(table, terminal_.stdoutIsTerminal ? terminal_.stdoutColumns : 0, colour_,
                      out);
  out << std::flush;
}

}  // namespace quenlit
