#include "query/typing_warmth.h"

#include "query/keyword_suggestions.h"

namespace quenlit {

void WarmForTyping(ConnectionWarmer& warmer, const SiteHosts& hosts, const SourceRow* row) {
  // The suggestion fetch is a request object with a cookie jar of its own.
  warmer.Warm(SuggestionAddress({}, {}, hosts), CookieStore::kHandle);
  if (!row) return;
  // Browser-like requests share the process's jar; the others have their own.
  warmer.Warm(row->searchAddress, row->traits.headers == RequestHeaders::kBrowser
                                      ? CookieStore::kProcessJar
                                      : CookieStore::kHandle);
}

}  // namespace quenlit
