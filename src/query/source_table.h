#pragma once
// The five search sources: one row each, in the order of the source selector.
// Cells are code page 936 text; the host names come from SiteHosts.

#include <array>

#include "query/site_hosts.h"
#include "text/gbk_text.h"

namespace quenlit {

struct SourceRow {
  Text name, searchAddress, questionPattern, answerPattern, addressPattern, addressPrefix;
};

inline constexpr int kSourceCount = 5;
// The general web search: its question pattern yields abstract, title and
// address at once, and the redirect links it lists are resolved before opening.
inline constexpr int kWebSearchSource = 4;

std::array<SourceRow, kSourceCount> SourceTable(const SiteHosts& hosts = {});

}  // namespace quenlit
