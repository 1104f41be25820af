#pragma once
// The listed results saved to a file from the window: CSV (a header record,
// then one record a result) or JSON (one object a line), the fields of the
// command line's --csv and --json, UTF-8.

#include <QString>
#include <span>

#include "query/result.h"

namespace quenlit {

// The file's contents for `results`: JSON lines when `path` ends in ".json"
// (any case), else CSV.
std::string ExportText(const QString& path, std::span<const Result> results);

// Writes ExportText to `path` whole or not at all (a temporary file renamed
// over it); false when that fails.
bool ExportResults(const QString& path, std::span<const Result> results);

}  // namespace quenlit
