#pragma once
// A transfer that opens its connection early and holds its request back:
// the gate is called once the connection is up (TLS included) and before the
// request goes out, and may block until the caller knows what to send. A
// request that went out through a gate is byte for byte the one it would be
// without it; only its timing differs.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace quenlit {

// What a held request is let go with.
struct GateRelease {
  std::string cookie;                    // the Cookie value to send; empty: none
  std::chrono::milliseconds deadline{};  // the transfer's whole time from now on
};

// Called on the transfer's thread, at most once per transfer, before its
// first request. nullopt aborts the transfer (kAborted) with nothing sent.
using RequestGate = std::function<std::optional<GateRelease>()>;

}  // namespace quenlit
