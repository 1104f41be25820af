#pragma once
// The sources file: a TOML file of [[source]] tables that a user edits to mend
// or extend the built-in source table without a new build. Each table holds
// the keys of SourceKeys (source_keys.h); the file is UTF-8, the rows it gives
// are code page 936 as everywhere in the engine. Pure except where noted.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "query/source_table.h"

namespace quenlit {

struct SourcesLoad {
  // The table in force: the built-in rows when `problems` is not empty, so a
  // bad file never leaves the user without sources.
  std::vector<SourceRow> table;
  // UTF-8, one line each, naming the file and the line and column of a syntax
  // error, or the source and the key of any other problem.
  std::vector<std::string> problems;
};

// The built-in rows merged with the file text `text`, named `fileName` in
// messages: a source with a built-in one's name replaces it in its place,
// `enabled = false` hides it, and other sources follow the built-in ones in
// file order. Every pattern is compiled as its stage compiles it.
SourcesLoad MergeSources(std::string_view text, std::string_view fileName,
                         std::span<const SourceRow> builtIn);

// $XDG_CONFIG_HOME/quenlit/sources.toml when that variable is an absolute
// path, else $HOME/.config/quenlit/sources.toml; empty when neither is set.
// Reads the environment.
std::string DefaultSourcesPath();

// The table in force, reading files: `path` when given (a file that cannot be
// read is a problem), else the default path when a file is there, else the
// built-in rows alone.
SourcesLoad LoadSources(const std::optional<std::string>& path, std::span<const SourceRow> builtIn);

// Writes `table` as a sources file that MergeSources reads back to the same
// table: every key of every row, values as TOML literal strings where they
// allow it, and `enabled = false` for each built-in row the table lacks.
std::string SourcesFileText(std::span<const SourceRow> table, std::span<const SourceRow> builtIn);

}  // namespace quenlit
