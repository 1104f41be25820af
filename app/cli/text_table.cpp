#include "cli/text_table.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

namespace quenlit {
namespace {

constexpr int kSeparatorWidth = 2;

// `line` without its trailing spaces.
std::string_view Trimmed(std::string_view line) {
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// One line per row, cells padded to `widths`; the last cell is never cut.
// `measured` holds each cell's DisplayWidth, row by row.
void WriteLines(std::span<const TableRow> rows, std::span<const int> measured,
                const std::vector<int>& widths, bool colour, std::ostream& out) {
  std::string line;
  for (std::size_t r = 0, cell = 0; r < rows.size(); ++r) {
    const TableRow& row = rows[r];
    line.clear();
    for (std::size_t c = 0; c < row.size(); ++c, ++cell) {
      if (c > 0) line.append(kSeparatorWidth, ' ');
      const bool last = c + 1 == row.size();
      AppendStyled(line, row[c], measured[cell], last ? -1 : widths[c], !last, colour);
    }
    out << Trimmed(line) << '\n';
  }
}

// Each row as a block: the first cell as a label before the others, which
// stand one under the other.
void WriteBlocks(std::span<const TableRow> rows, int labelWidth, int columns, bool colour,
                 std::ostream& out) {
  const int indent = labelWidth + kSeparatorWidth;
  const int room = std::max(columns - indent, 1);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const TableRow& row = rows[r];
    if (r > 0) out << '\n';
    out << Trimmed(RenderStyled(row[0], labelWidth, true, false) +
                   std::string(kSeparatorWidth, ' ') +
                   RenderStyled(row[1], row.size() == 2 ? -1 : room, false, colour))
        << '\n';
    for (std::size_t c = 2; c < row.size(); ++c) {
      if (DisplayWidth(row[c]) == 0) continue;
      const bool last = c + 1 == row.size();
      out << std::string(indent, ' ') << RenderStyled(row[c], last ? -1 : room, false, colour)
          << '\n';
    }
  }
}

}  // namespace

std::optional<std::vector<int>> ColumnWidths(std::span<const int> widest, int columns) {
  std::vector<int> widths(widest.begin(), widest.end());
  if (widths.empty() || columns <= 0) return widths;
  const int count = static_cast<int>(widths.size());
  if (std::accumulate(widths.begin(), widths.end(), 0) + kSeparatorWidth * (count - 1) <= columns) {
    return widths;
  }

  std::vector<int> open(widths.size() - 1);
  std::iota(open.begin(), open.end(), 0);
  int left = columns - kSeparatorWidth * (count - 1) - widths.back();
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
    widths[open[i]] = share + extra;
    if (widths[open[i]] < kLeastCellColumns) return std::nullopt;
  }
  return widths;
}

void WriteTable(std::span<const TableRow> rows, int columns, bool colour, std::ostream& out) {
  if (rows.empty()) return;
  std::vector<int> widest(rows.front().size(), 0);
  std::vector<int> measured;
  measured.reserve(rows.size() * widest.size());
  for (const TableRow& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      measured.push_back(DisplayWidth(row[c]));
      widest[c] = std::max(widest[c], measured.back());
    }
  }
  if (const std::optional<std::vector<int>> widths = ColumnWidths(widest, columns)) {
    WriteLines(rows, measured, *widths, colour, out);
  } else {
    WriteBlocks(rows, widest.front(), columns, colour, out);
  }
}

}  // namespace quenlit
