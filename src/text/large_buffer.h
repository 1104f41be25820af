#pragma once
// Room for a text of many megabytes (a query's pages and their conversions).
// Each fresh page of memory costs a fault when first written; for a buffer
// this large the system is asked for huge pages instead, so that writing it
// takes a few faults rather than thousands. The advice is a hint only: the
// buffer works the same where it is not followed.

#include <cstddef>
#include <string>

namespace quenlit {

// text.reserve(bytes), with the huge-page advice for the new room when it is
// large.
void ReserveLarge(std::string& text, std::size_t bytes);

}  // namespace quenlit
