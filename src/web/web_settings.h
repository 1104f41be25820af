#pragma once
// Process-wide settings of the web layer.

#include <optional>
#include <string>

namespace quenlit {

// A PEM file of extra CA certificates that HTTPS requests trust besides the
// system's store (tests use it for their throw-away CA); empty for none.
// Applies to requests started afterwards, on any thread.
void SetExtraCaFile(std::string path);
std::string ExtraCaFile();

// The proxy of requests whose caller names none: nullopt (the default) takes
// the environment's (see ChooseProxy), "" goes direct, anything else is that
// proxy's URL ("http://user:password@host:port" or "host:port"). Applies to
// requests started afterwards, on any thread.
void SetProxyOverride(std::optional<std::string> proxy);
std::optional<std::string> ProxyOverride();

}  // namespace quenlit
