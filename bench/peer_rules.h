#pragma once
// What the peer script (peer_extract.py) runs with: its interpreter and the
// source rules it reads from sources.json.

#include <string>
#include <vector>

namespace quenlit {

// The Python interpreter that "python3" in PATH stands for, as a path to the
// program itself: PATH may hold a shell shim in front of it, whose start-up
// would be counted against the peer. Asked once; throws std::runtime_error
// when there is none.
const std::string& PythonInterpreter();

// Whether `source` (0..4) sends UTF-8 rather than code page 936.
bool SendsUtf8(int source);

// sources.json for the peer: every source's patterns, prefix and encoding
// from the source table, with `pageFiles[source]` as its page files (an empty
// list, or fewer lists than sources, for none).
std::string PeerRulesJson(const std::vector<std::vector<std::string>>& pageFiles);

}  // namespace quenlit
