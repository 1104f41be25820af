#pragma once
// The options that shape a query's pages, its output and what follows it:
// --start-page, --time, --csv, --open and -i/--interactive.

#include <optional>
#include <span>
#include <string_view>

#include "cli/cli_options.h"
#include "query/source_table.h"

namespace quenlit {

// Reads `value` of the option `name` into `options` when `name` is one of
// the above; a usage error for a bad value. Nothing for any other name.
std::optional<UsageError> ReadQueryOption(std::string_view name, const std::string& value,
                                          CliOptions& options);

// Options that do not go together: --json with --csv, -i with either.
std::optional<UsageError> CheckQueryOptions(const CliOptions& options);

// --time for sources that have no time range: a usage error naming the
// first of `sources` (the rows the query runs) without one.
std::optional<UsageError> CheckTimeRange(const CliOptions& options,
                                         std::span<const SourceRow> sources);

}  // namespace quenlit
