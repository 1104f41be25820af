#include "query/page_fetch.h"

#include <algorithm>
#include <cctype>

#include "query/query_cookies.h"
#include "query/request_pages.h"
#include "query/source_table.h"
#include "text/charset_to_ansi.h"
#include "text/large_buffer.h"
#include "text/wide_charset.h"
#include "web/com_fetch.h"
#include "web/deadline.h"
#include "web/header_text.h"
#include "web/inet_fetch.h"
#include "web/redirect_location.h"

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

// The failure of a hop that is never requested.
FetchResult Unrequested(FetchFailure failure) {
  FetchResult result;
  result.failure = failure;
  result.reason = FailureReason(failure);
  return result;
}

// The body goes to the end of `bodies`. The hop gets what is left of `deadline`.
FetchResult FetchOnce(RequestRoutine routine, const Text& address, const QueryCookies& cookies,
                      const Deadline& deadline, PageBuffer& bodies) {
  // A zero deadline would mean none to the routines.
  if (deadline.Passed()) return Unrequested(FetchFailure::kTimeout);
  if (routine == RequestRoutine::kInet) {
    // This routine's own cookie jar already carries what earlier pages set.
    InetFetchOptions options;
    options.forbidRedirect = true;
    options.bodySink = &bodies;
    options.deadline = deadline.Remaining();
    return InetFetch(address, options);
  }
  ComFetchOptions options;
  options.forbidRedirect = true;
  options.bodySink = &bodies;
  options.deadline = deadline.Remaining();
  // Only a cookie the query was given is added: otherwise the request stays
  // as it has always been sent.
  options.headers = cookies.HeaderLine(address);
  return ComFetch(address, options);
}

// The final response's page: its body up to a zero byte, unless the page is
// in UTF-16 or UTF-32, whose characters hold zero bytes.
FetchedPage FinalPage(PageVerdict verdict, const FetchResult& result, PageBuffer& bodies,
                      std::size_t start) {
  const std::string_view body = bodies.view().substr(start);
  DeclaredCharset charset = WidePageCharset(result.headers, body);
  const std::string_view kept =
      charset.family == CharsetFamily::kNone ? body.substr(0, body.find('\0')) : body;
  if (charset.family == CharsetFamily::kNone) charset = DeclaredPageCharset(result.headers, kept);
  FetchedPage page{std::move(verdict), kept.size(), std::move(charset)};
  page.timedOut = result.failure == FetchFailure::kTimeout;
  bodies.Truncate(start + kept.size());
  return page;
}

FetchedPage FetchPage(const SearchRequest& request, Text address, const Deadline& deadline,
                      QueryCookies& cookies, PageBuffer& bodies, const std::stop_token& stop) {
  const std::vector<std::string_view> hosts(request.verificationHosts.begin(),
                                            request.verificationHosts.end());
  const Text requested = address;
  const std::size_t start = bodies.size();
  for (int hop = 0;; ++hop) {
    FetchResult result = FetchOnce(request.row.traits.request, address, cookies, deadline, bodies);
    const std::string_view body = bodies.view().substr(start);
    cookies.Take(address, result.headers);
    const bool redirect = result.ok() && result.status >= 300 && result.status < 400;
    const Text location = redirect ? LocationValue(result.headers) : Text();
    PageResponse response;
    response.address = requested;
    response.finalAddress = address;
    response.status = result.status;
    response.transferFailed = !result.ok();
    response.failureReason = result.reason;
    response.body = body;
    if (location.empty()) return FinalPage(ClassifyPage(response, hosts), result, bodies, start);
    const std::optional<Text> next = ResolveReference(address, location);
    response.redirectLocation = next ? *next : location;
    PageVerdict verdict = ClassifyPage(response, hosts);
    // The routines' own rules for the hops they follow hold here too.
    const FetchFailure refused = !next                  ? FetchFailure::kBadAddress
                                 : hop >= kMaxRedirects ? FetchFailure::kTooManyRedirects
                                 : IsHttps(address) && !IsHttps(*next)
                                     ? FetchFailure::kRefusedRedirect
                                 : stop.stop_requested() ? FetchFailure::kAborted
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
    address = *next;
  }
}

}  // namespace

std::optional<ResultPages> FetchResultPages(const SearchRequest& request,
                                            const std::stop_token& stop) {
  ResultPages result;
  QueryCookies cookies;
  const Deadline query = Deadline::In(request.queryDeadline);
  for (int page = request.firstPage; page < request.firstPage + request.pages; ++page) {
    if (stop.stop_requested()) return std::nullopt;
    result.pages.push_back(FetchPage(request, RequestPageAddress(request, page),
                                     query.Within(request.pageDeadline), cookies, result.bodies,
                                     stop));
    // A host that has let a page time out is asked for no further page, as
    // after a block: the query's time is better spent ending.
    const FetchedPage& last = result.pages.back();
    if (last.verdict.kind == PageVerdictKind::kBlocked || last.timedOut) break;
  }
  if (stop.stop_requested()) return std::nullopt;
  result.cookiesDropped = cookies.Dropped();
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
