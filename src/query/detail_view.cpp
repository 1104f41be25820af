#include "query/detail_view.h"

#include "platform/web_address.h"
#include "query/link_target.h"
#include "query/source_table.h"
#include "web/inet_fetch.h"
#include "web/redirect_location.h"

namespace quenlit {

namespace {

// The redirect target of `answer` to a request for `link`. A link page that
// answers 200 instead at times sends the browser on from its body; a browser
// given the link itself follows it the same way.
Text RedirectTarget(const Text& link, const FetchResult& answer) {
  Text location = LocationValue(answer.headers);
  if (!location.empty() || answer.status != 200) return location;
  Text target = LinkTargetFromBody(answer.body);
  return target.empty() ? link : target;
}

// Where the link page `address` leads (one request, its redirect not
// followed); "" when the request fails or `address` is no web address.
Text ResolveLink(const Text& address) {
  // A scraped address must not make the web stack read a local file.
  if (!IsWebAddress(address)) return {};
  InetFetchOptions options;
  options.deadline = std::chrono::seconds(15);
  return RedirectTarget(address, InetFetch(address, options));
}

}  // namespace

std::optional<Text> AddressToOpen(const Result& result, const SourceTraits& traits) {
  if (!result.address || result.address->empty()) return std::nullopt;
  Text address = *result.address;
  // Every address of such a source is a link page, whatever its path.
  if (traits.resolvesLinks && !result.addressOpensAsIs) address = ResolveLink(address);
  return BrowserAddress(address);
}

}  // namespace quenlit
