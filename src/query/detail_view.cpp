#include "query/detail_view.h"

#include "platform/web_address.h"
#include "query/source_table.h"
#include "web/header_text.h"
#include "web/inet_fetch.h"

namespace quenlit {

Text ResolveRedirect(const Text& address) {
  // A scraped address must not make the web stack read a local file.
  if (!IsWebAddress(address)) return {};
  InetFetchOptions options;
  options.forbidRedirect = true;
  options.deadline = std::chrono::seconds(15);
  return TextBetween(InetFetch(address, options).headers, "Location: ", "\r\n");
}

std::optional<Text> AddressToOpen(const Result& result, const SourceTraits& traits) {
  if (!result.address || result.address->empty()) return std::nullopt;
  Text address = *result.address;
  if (traits.resolvesLinks) address = ResolveRedirect(address);
  return BrowserAddress(address);
}

}  // namespace quenlit
