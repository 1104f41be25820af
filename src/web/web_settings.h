#pragma once
// Process-wide settings of the web layer.

#include <string>

namespace quenlit {

// A PEM file of extra CA certificates that HTTPS requests trust besides the
// system's store (tests use it for their throw-away CA); empty for none.
// Applies to requests started afterwards, on any thread.
void SetExtraCaFile(std::string path);
std::string ExtraCaFile();

}  // namespace quenlit
