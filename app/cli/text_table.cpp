#include "cli/text_table.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace quenlit {
namespace {

constexpr int kSeparatorWidth = 2;

}  // namespace

std::vector<int> ColumnWidths(std::span<const int> widest, int columns) {
  std::vector<int> widths(widest.begin(), widest.end());
  if (widths.empty() || columns <= 0) return widths;
  const int count = static_cast<int>(widths.size());
  const int room = std::max(columns - kSeparatorWidth * (count - 1), count);
  if (std::accumulate(widths.begin(), widths.end(), 0) <= room) return widths;

  std::vector<int> open(widths.size());
  std::iota(open.begin(), open.end(), 0);
  int left = room;
  for (bool settled = true; settled && !open.empty();) {
    const int share = left / static_cast<int>(open.size());
    settled = false;
    std::erase_if(open, [&](int column) {
      if (widest[column] > share) return false;
      left -= widest[column];
      settled = true;
      return true;
    });
  }
  // The columns still open are all wider than their share: they split the rest.
  for (std::size_t i = 0; i < open.size(); ++i) {
    const int share = left / static_cast<int>(open.size());
    const int extra = static_cast<int>(i) < left % static_cast<int>(open.size()) ? 1 : 0;
    widths[open[i]] = std::max(share + extra, 1);
  }
  return widths;
}

void WriteTable(std::span<const TableRow> rows, int columns, bool colour, std::ostream& out) {
  if (rows.empty()) return;
  std::vector<int> widest(rows.front().size(), 0);
  for (const TableRow& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c)
      widest[c] = std::max(widest[c], DisplayWidth(row[c]));
  }
  const std::vector<int> widths = ColumnWidths(widest, columns);
  for (const TableRow& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line.append(kSeparatorWidth, ' ');
      line += RenderStyled(row[c], widths[c], true, colour);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
}

}  // namespace quenlit
