#pragma once
// A table of styled cells, one row per line, columns separated by two spaces.

#include <ostream>
#include <span>
#include <vector>

#include "cli/styled_text.h"

namespace quenlit {

using TableRow = std::vector<StyledText>;

// The width of each column: its widest cell, as long as a row fits into
// `columns` (0 or less: no limit). Otherwise the room is shared out: a column
// narrower than its share keeps its width and leaves the rest to the others,
// and every column gets at least 1.
std::vector<int> ColumnWidths(std::span<const int> widest, int columns);

// Writes each row on a line, every cell fitted to its column's width (cut
// with "…" when wider, padded when narrower; no trailing spaces). All rows
// must have the same number of cells. With `colour`, emphasised runs are red.
void WriteTable(std::span<const TableRow> rows, int columns, bool colour, std::ostream& out);

}  // namespace quenlit
