#include "query/detail_view.h"

#include "platform/web_address.h"
#include "query/link_target.h"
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
  const FetchResult answer = InetFetch(address, options);
  Text location = TextBetween(answer.headers, "Location: ", "\r\n");
  if (!location.empty() || answer.status != 200 ||
      address.find("/link?url=") == std::string::npos) {
    return location;
  }
  // The link page at times answers with a page that sends the browser on; a
  // browser given the link itself follows it the same way.
  Text target = LinkTargetFromBody(answer.body);
  return target.empty() ? address : target;
}

std::optional<Text> AddressToOpen(const Result& result, int source) {
  if (!result.address || result.address->empty()) return std::nullopt;
  Text address = *result.address;
  if (source == kWebSearchSource) address = ResolveRedirect(address);
  return BrowserAddress(address);
}

}  // namespace quenlit
