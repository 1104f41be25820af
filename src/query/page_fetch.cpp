#include "query/page_fetch.h"

#include <algorithm>
#include <cctype>

#include "query/query_cookies.h"
#include "query/query_worker.h"
#include "query/source_table.h"
#include "text/charset_to_ansi.h"
#include "text/large_buffer.h"
#include "web/com_fetch.h"
#include "web/header_text.h"
#include "web/inet_fetch.h"

namespace quenlit {
namespace {

// As many hops as the request routines follow on their own.
constexpr int kMaxRedirects = 10;

bool IsHttps(std::string_view address) {
  constexpr std::string_view kScheme = "https://";
  if (address.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return false;
  }
  return true;
}

// `location` read against `base`, for the forms redirects use.
Text ResolveLocation(std::string_view base, std::string_view location) {
  if (location.find("://") != std::string_view::npos) return Text(location);
  const std::size_t schemeEnd = base.find("://");
  const std::size_t hostStart = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
  if (location.starts_with("//"))
    return Text(base.substr(0, hostStart - 1)) + Text(location.substr(1));
  const std::size_t pathStart = std::min(base.find('/', hostStart), base.size());
  if (location.starts_with('/')) return Text(base.substr(0, pathStart)) + Text(location);
  const std::size_t query = std::min(base.find_first_of("?#", pathStart), base.size());
  const std::size_t slash = base.rfind('/', query);
  if (slash == std::string_view::npos || slash < pathStart) {
    return Text(base.substr(0, pathStart)) + "/" + Text(location);
  }
  return Text(base.substr(0, slash + 1)) + Text(location);
}

Text LocationOf(const Text& headers) {
  Text location = TextBetween(headers, "Location: ", "\r\n");
  return location.empty() ? TextBetween(headers, "location: ", "\r\n") : location;
}

// The body goes to the end of `bodies`.
FetchResult FetchOnce(RequestRoutine routine, const Text& address, const QueryCookies& cookies,
                      PageBuffer& bodies) {
  if (routine == RequestRoutine::kInet) {
    // This routine's own cookie jar already carries what earlier pages set.
    InetFetchOptions options;
    options.forbidRedirect = true;
    options.bodySink = &bodies;
    return InetFetch(address, options);
  }
  ComFetchOptions options;
  options.forbidRedirect = true;
  options.bodySink = &bodies;
  // Only a cookie the query was given is added: otherwise the request stays
  // as it has always been sent.
  options.headers = cookies.HeaderLine(address);
  return ComFetch(address, options);
}

FetchedPage FetchPage(const SearchRequest& request, Text address, QueryCookies& cookies,
                      PageBuffer& bodies) {
  const std::vector<std::string_view> hosts(request.verificationHosts.begin(),
                                            request.verificationHosts.end());
  const Text requested = address;
  const std::size_t start = bodies.size();
  for (int hop = 0;; ++hop) {
    FetchResult result = FetchOnce(request.row.traits.request, address, cookies, bodies);
    const std::string_view body = bodies.view().substr(start);
    cookies.Take(address, result.headers);
    const bool redirect = result.ok() && result.status >= 300 && result.status < 400;
    const Text location = redirect ? LocationOf(result.headers) : Text();
    PageResponse response;
    response.address = requested;
    response.finalAddress = address;
    response.status = result.status;
    response.transferFailed = !result.ok();
    response.failureReason = result.reason;
    response.body = body;
    if (location.empty()) {
      // The body ends at a zero byte.
      const std::string_view kept = body.substr(0, body.find('\0'));
      FetchedPage page{ClassifyPage(response, hosts), kept.size(),
                       DeclaredPageCharset(result.headers, kept)};
      bodies.Truncate(start + kept.size());
      return page;
    }
    const Text next = ResolveLocation(address, location);
    response.redirectLocation = next;
    PageVerdict verdict = ClassifyPage(response, hosts);
    // The routines' own rules for the hops they follow hold here too.
    const FetchFailure refused = hop + 1 >= kMaxRedirects ? FetchFailure::kTooManyRedirects
                                 : IsHttps(address) && !IsHttps(next)
                                     ? FetchFailure::kRefusedRedirect
                                     : FetchFailure::kNone;
    if (verdict.kind != PageVerdictKind::kBlocked && refused != FetchFailure::kNone) {
      response.redirectLocation = {};
      response.transferFailed = true;
      response.failureReason = FailureReason(refused);
      verdict = ClassifyPage(response, hosts);
    }
    bodies.Truncate(start);  // a hop's body is no page
    if (verdict.kind == PageVerdictKind::kBlocked || refused != FetchFailure::kNone) {
      return {std::move(verdict), 0, {}};
    }
    address = next;
  }
}

}  // namespace

std::optional<ResultPages> FetchResultPages(const SearchRequest& request,
                                            const std::stop_token& stop) {
  ResultPages result;
  QueryCookies cookies;
  for (int page = 1; page <= request.pages; ++page) {
    if (stop.stop_requested()) return std::nullopt;
    result.pages.push_back(FetchPage(
        request, PageAddress(request.row.searchAddress, request.keyword, request.row.traits, page),
        cookies, result.bodies));
    if (result.pages.back().verdict.kind == PageVerdictKind::kBlocked) break;
  }
  if (stop.stop_requested()) return std::nullopt;
  return result;
}

RegexSubject JoinPages(ResultPages pages, CharsetFamily fallback) {
  const std::vector<FetchedPage>& fetched = pages.pages;
  const auto family = [&](const FetchedPage& page) {
    return page.charset.family == CharsetFamily::kNone ? fallback : page.charset.family;
  };
  const auto all = [&](CharsetFamily wanted) {
    return std::ranges::all_of(fetched,
                               [&](const FetchedPage& page) { return family(page) == wanted; });
  };
  // The stages read only group texts: UTF-8 pages are kept once, as the
  // engine's UTF-8, and only what the groups match is converted.
  if (all(CharsetFamily::kUtf8)) return RegexSubject::ForGroupsFromUtf8(std::move(pages.bodies));
  std::vector<std::size_t> ends;
  for (const FetchedPage& page : fetched) {
    ends.push_back((ends.empty() ? 0 : ends.back()) + page.bodySize);
  }
  if (all(CharsetFamily::kCp936)) {
    if (std::optional<RegexSubject> subject =
            RegexSubject::ForGroupsFromCp936(pages.bodies, ends)) {
      return *std::move(subject);
    }
  }
  const std::string_view bodies = pages.bodies.view();
  const auto start = [&](std::size_t i) { return i == 0 ? 0 : ends[i - 1]; };
  Text joined;
  ReserveLarge(joined, bodies.size());
  // Runs of one charset are converted whole: a character split across two
  // pages' bodies would not survive a conversion page by page.
  for (std::size_t begin = 0; begin < fetched.size();) {
    std::size_t end = begin + 1;
    while (end < fetched.size() && family(fetched[end]) == family(fetched[begin]) &&
           (family(fetched[end]) != CharsetFamily::kOther ||
            fetched[end].charset.name == fetched[begin].charset.name)) {
      ++end;
    }
    const std::string_view run = bodies.substr(start(begin), ends[end - 1] - start(begin));
    if (family(fetched[begin]) == CharsetFamily::kCp936) {
      joined += run;  // already the stages' code page
    } else {
      joined += PageBytesToAnsi(run, fetched[begin].charset, fallback);
    }
    begin = end;
  }
  return RegexSubject::FromText(std::move(joined));
}

}  // namespace quenlit
