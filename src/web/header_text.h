#pragma once
// Header text shared by the three request routines and the query: cutting
// text between markers, header lines, the parts of an address and default
// request headers. Texts are code page 936; every search here finds a match
// only on a character boundary.

#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// The text between the first `left` and the next `right` after it (exact
// bytes, letter case counts); empty when either is missing.
Text TextBetween(std::string_view text, std::string_view left, std::string_view right);

// The trimmed text before / after the first ":" of a header line; empty when
// there is no ":". HeaderValue of a whole block runs to the block's end.
Text HeaderName(std::string_view line);
Text HeaderValue(std::string_view line);

// Host of `address`, lower-cased, up to its path, query or fragment; with
// `keepPort` followed by ":port" when the address names one. An address without a scheme counts as
// plain HTTP.
Text UrlHost(std::string_view address, bool keepPort = false);

// The named port, else 443 for an address starting with "https" (any letter
// case) and 80 otherwise. A non-numeric port gives its leading digits' value.
int UrlPort(std::string_view address);

// The request path with query and fragment, in the address's letter case:
// what follows the host (the host after "://", or from the start without a
// scheme), with "/" put before a bare query or fragment; "/" when nothing
// follows the host.
Text UrlPath(std::string_view address);

// Appends "\r\n" and `line` to `block` unless `block` contains `marker`
// (exact bytes, letter case counts).
void AddDefaultHeader(Text& block, std::string_view marker, std::string_view line);

// The defaults every page request starts its header block with: an empty
// block becomes "Accept: */*", then Accept, "Referer: " + `address` and
// "Accept-Language: zh-cn" are added as AddDefaultHeader adds them.
void AddPageRequestDefaults(Text& block, std::string_view address);

// `block` with every "Set-Cookie", in any letter case, written "Set-Cookie".
Text NormalizeSetCookie(std::string_view block);

}  // namespace quenlit
