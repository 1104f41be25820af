#pragma once
// JSON values for the line-per-result output.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlit {

// `utf8` as a JSON string literal, quotes included: '"' and '\' escaped,
// control characters as \b \f \n \r \t or \u00XX, every invalid UTF-8
// sequence as U+FFFD, so the result is always valid UTF-8 and valid JSON.
std::string JsonString(std::string_view utf8);

// JsonString of the value, or null.
std::string JsonStringOrNull(const std::optional<std::string>& utf8);

// ["a", "b"]: each of `utf8` as JsonString gives it.
std::string JsonStringArray(const std::vector<std::string>& utf8);

}  // namespace quenlit
