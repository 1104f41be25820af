#pragma once
// The five search sources: one row each, in the order of the source selector.
// Cells are code page 936 text; the host names come from SiteHosts.

#include <array>

#include "platform/controls.h"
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

std::array<SourceRow, kSourceCount> SourceTable(const SiteHosts& hosts = Hosts());

// Writes the table into the hidden list view "超级列表框2" (six columns per
// row), the five names into "组合框1" with item 0 current, and row 0 into the
// five active-source boxes. Replaces whatever the controls held.
void LoadSourceTable(Controls& controls);

// The handler of a source picked in "组合框1": copies columns 1..5 of the
// picked row of "超级列表框2" into the active-source boxes. No current item
// leaves the boxes as they were.
void SelectSource(Controls& controls);

}  // namespace quenlit
