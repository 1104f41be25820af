#pragma once
// A table of styled cells, one row per line, columns separated by two spaces;
// on a narrow terminal each row as a block of lines.

#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "cli/styled_text.h"

namespace quenlit {

using TableRow = std::vector<StyledText>;

// Fewer columns than this make a cell useless: the rows are stacked instead.
inline constexpr int kLeastCellColumns = 12;

// The width of each column: its widest cell, as long as a row fits into
// `columns` (0 or less: no limit). Otherwise the last column keeps its width
// and the others share the rest out: a column narrower than its share keeps
// its width and leaves the rest to the others. nullopt when a column that
// gives way would get fewer than kLeastCellColumns (or than its widest cell,
// when that is narrower).
std::optional<std::vector<int>> ColumnWidths(std::span<const int> widest, int columns);

// Writes the rows, every cell fitted to its column's width (cut with "…" when
// wider, padded when narrower; no trailing spaces); the last column is never
// cut. When ColumnWidths finds no room, each row becomes a block instead: its
// first cell and second cell on one line, each further non-empty cell on a
// line of its own under the second, the blocks separated by an empty line;
// there too every cell but the last is cut to `columns`. All rows must have
// the same number of cells, at least two. With `colour`, emphasised runs are
// red.
void WriteTable(std::span<const TableRow> rows, int columns, bool colour, std::ostream& out);

}  // namespace quenlit
