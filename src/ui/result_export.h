#pragma once
// The listed results saved to a file from the window: CSV (a header record,
// then one record a result) or JSON (one object a line), the fields of the
// command line's --csv and --json, UTF-8.

#include <QString>
#include <span>
#include <string>

#include "query/result.h"

namespace quenlit {

// The file's contents for `results`: JSON lines when `path` ends in ".json"
// (any case), else CSV. With `sources` (each result's source name, UTF-8,
// as many as results), the "source" field follows "row", as with the
// command line's --source all.
std::string ExportText(const QString& path, std::span<const Result> results,
                       std::span<const std::string> sources = {});

// Writes ExportText to `path` whole or not at all (a temporary file renamed
// over it); false when that fails.
bool ExportResults(const QString& path, std::span<const Result> results,
                   std::span<const std::string> sources = {});

}  // namespace quenlit
