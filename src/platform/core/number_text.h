#pragma once
// Numbers to text and back, the same on every build. Saved files, on-screen numbers and the
// command line all go through these, so a profile written by one build reads the same in another
// and shows the same digits: the shortest text that reads back as the same number, laid out as
// the C++ library's std::to_chars lays it out (plain digits or exponent, whichever is shorter),
// and the number grammar of std::from_chars. Built on snprintf and strtod, which every C library
// has, rather than on the library's floating-point to_chars, which not every one does.
#include <string>
#include <string_view>

namespace dustrun {

// "0.1", "1e+20", "-0", "inf", "nan": the shortest form that reads back exactly.
std::string ShortestText(double v);
std::string ShortestText(float v);
// Plain digits with exactly `decimals` digits after the point, correctly rounded ("2.50").
std::string FixedText(double v, int decimals);

// The whole text must be the number: an optional '-', digits with an optional '.', an optional
// exponent, or "inf", "infinity", "nan" in any case. No spaces, no '+', no hexadecimal. A number
// beyond the type's range, or one so small it reads as a denormal or zero, is refused (as
// std::from_chars refuses it); `value` is left alone then.
bool ParseNumber(std::string_view text, double& value);
bool ParseNumber(std::string_view text, float& value);

}  // namespace dustrun
