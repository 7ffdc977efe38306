#pragma once

#include <optional>
#include <string_view>

namespace tanlisten {

// Reads a number field's text as a decimal number.
//
// Accepted, at any length: surrounding white space, an optional sign, digits
// with an optional decimal mark ('.' or ','), an optional exponent ("1e3",
// "2,5E-1").
// Anything else that is not blank is unreadable, as is a blank text: both
// give std::nullopt. A magnitude too large for a double gives +/-infinity, one
// too small gives zero; never NaN.
std::optional<double> LiesFeldzahl(std::string_view text);

// Rounds to the nearest whole number, a half to the even neighbour.
double RundeHalbGerade(double wert);

} // namespace tanlisten
