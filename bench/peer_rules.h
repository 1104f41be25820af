#pragma once
// The source rules the peer script (peer_extract.py) reads from sources.json.

#include <string>
#include <vector>

namespace quenlit {

// Whether `source` (0..4) sends UTF-8 rather than code page 936.
bool SendsUtf8(int source);

// sources.json for the peer: every source's patterns, prefix and encoding
// from the source table, with `pageFiles[source]` as its page files (an empty
// list, or fewer lists than sources, for none).
std::string PeerRulesJson(const std::vector<std::vector<std::string>>& pageFiles);

}  // namespace quenlit
