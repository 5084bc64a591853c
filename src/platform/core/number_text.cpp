/*
 * Turns floating-point numbers into text and back on top of snprintf, strtof and strtod. Writing
 * first finds the fewest digits that read back as the same value, then lays them out in plain and
 * in exponent form and keeps the shorter. Reading checks the whole text against the grammar before
 * the C library sees it, so what strtod would also take, such as leading spaces or hexadecimal, is
 * refused. Templates serve float and double alike, since both digits and range depend on the type.
 */
#include "platform/core/number_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace dustrun {
namespace {

template <class T>
T ReadBack(const char* text) {
    // A float is read by strtof, since reading a double and narrowing it rounds twice and can land
    // on a neighbouring float.
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// The decimal digits (no trailing zeros) and exponent of the shortest text that reads back as v:
// v = d.ddd x 10^exponent. Tries the correctly rounded text of 1, 2, ... digits; where that misses
// (just above a power of two, the gap below is half the gap above) the next digits up and down
// are tried too, as the shortest reading may lie on the far side.
template <class T>
void ShortestDigits(T v, std::string& digits, int& exponent) {
    // 9 digits for float and 17 for double are enough to read back exactly, so the last pass ends
    // the search. The caller passes a finite value above zero, so buf starts with a digit.
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char buf[40];
    for (int n = 1; n <= kMaxDigits; ++n) {
        std::snprintf(buf, sizeof buf, "%.*e", n - 1, static_cast<double>(v));
        if (ReadBack<T>(buf) == v || n == kMaxDigits) {
            // buf: [d][.ddd]e[+-]xx
            const char* e = std::strchr(buf, 'e');
            digits.assign(1, buf[0]);
            if (buf[1] == '.') digits.append(buf + 2, static_cast<std::size_t>(e - (buf + 2)));
            exponent = std::atoi(e + 1);
            break;
        }
        // The neighbours of the rounded digits, one unit in the last place either way.
        std::string rounded;
        const char* e = std::strchr(buf, 'e');
        rounded.assign(1, buf[0]);
        if (buf[1] == '.') rounded.append(buf + 2, static_cast<std::size_t>(e - (buf + 2)));
        const int x = std::atoi(e + 1);
        bool found = false;
        // Stepping up carries through nines, 1299 to 1300, and stepping down borrows through
        // zeros, 1300 to 1299.
        for (int step : {1, -1}) {
            std::string d = rounded;
            int i = static_cast<int>(d.size()) - 1;
            if (step > 0) {
                while (i >= 0 && d[i] == '9') d[i--] = '0';
                if (i < 0) continue;  // 9.99 -> 10.0 has more digits than wanted here
                ++d[i];
            } else {
                while (i >= 0 && d[i] == '0') d[i--] = '9';
                // Borrowing from a leading 1, as in 1.00 to 0.99, would leave a zero in front and
                // one digit fewer.
                if (i < 0 || (i == 0 && d[0] == '1' && d.size() > 1)) continue;
                --d[i];
            }
            std::string text = d.substr(0, 1) + "." + d.substr(1) + "e" + std::to_string(x);
            if (ReadBack<T>(text.c_str()) == v) {
                digits = d;
                exponent = x;
                found = true;
                break;
            }
        }
        if (found) break;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <class T>
std::string Shortest(T v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    std::string digits;
    int x = 0;
    ShortestDigits(std::fabs(v), digits, x);
    const int n = static_cast<int>(digits.size());

    const std::size_t un = digits.size();
    std::string sci(v < 0 ? "-" : "");
    sci.push_back(digits[0]);
    if (n > 1) {
        sci.push_back('.');
        sci.append(digits, 1, un - 1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", x < 0 ? '-' : '+', std::abs(x));
    sci.append(exp);

    std::string fixed(v < 0 ? "-" : "");
    if (x >= n - 1) {
        // A whole number in plain digits is written exactly, as printf writes it: 2^55 is
        // 36028797018963968, not the shortest digits padded with zeros.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(v)));
        fixed.append(whole);
    } else if (x >= 0) {
        // 1234.5 has digits 12345 and x 3, so four digits go before the point.
        const std::size_t whole = static_cast<std::size_t>(x + 1);
        fixed.append(digits, 0, whole);
        fixed.push_back('.');
        fixed.append(digits, whole, un - whole);
    } else {
        fixed.append("0.");
        // 0.00012 has digits 12 and x -4, so three zeros follow the point. Both layouts are then 7
        // characters, 0.00012 and 1.2e-04, and the plain one is kept.
        fixed.append(static_cast<std::size_t>(-x - 1), '0');
        fixed.append(digits);
    }
    return fixed.size() <= sci.size() ? fixed : sci;  // a tie goes to plain digits
}

// Matches a prefix without regard to case, so callers must check what follows. The word must be
// lower case and at no greater than text.size(), or the unsigned subtraction wraps.
bool Letters(std::string_view text, std::size_t at, const char* word) {
    const std::size_t n = std::strlen(word);
    if (text.size() - at < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

template <class T>
bool Parse(std::string_view text, T& value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    if (i == text.size()) return false;
    // inf, infinity, nan, nan(chars)
    if (Letters(text, i, "inf")) {
        const std::size_t rest = text.size() - i;
        if (rest != 3 && !(rest == 8 && Letters(text, i, "infinity"))) return false;
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    if (Letters(text, i, "nan")) {
        std::size_t j = i + 3;
        if (j < text.size()) {
            if (text[j] != '(' || text.back() != ')') return false;
            // Empty parentheses pass, as the loop then has nothing to check.
            for (std::size_t k = j + 1; k + 1 < text.size(); ++k) {
                const char c = text[k];
                if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
            }
        }
        value = static_cast<T>(negative ? -NAN : NAN);
        return true;
    }
    // nonZero later tells a written zero such as 0.00 from a value such as 1e-999 that shrank to
    // zero when read.
    bool digits = false, nonZero = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        digits = true;
        nonZero |= text[i] != '0';
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            digits = true;
            nonZero |= text[i] != '0';
            ++i;
        }
    }
    // One digit is needed on one side of the point or the other: 5. and .5 pass, a lone point does
    // not.
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (i == text.size()) return false;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    }
    if (i != text.size()) return false;
    char small[64];
    std::string large;
    const char* z;
    // strtod needs a terminating null, which a string_view does not promise. Up to 63 characters
    // are copied to the stack, longer text to a string.
    if (text.size() < sizeof small) {
        std::memcpy(small, text.data(), text.size());
        small[text.size()] = '\0';
        z = small;
    } else {
        large.assign(text);
        z = large.c_str();
    }
    const T read = ReadBack<T>(z);
    if (std::isinf(read) || (read == 0 && nonZero)) return false;  // beyond the type's range
    value = read;
    return true;
}

}  // namespace

std::string ShortestText(double v) { return Shortest(v); }
std::string ShortestText(float v) { return Shortest(v); }

std::string FixedText(double v, int decimals) {
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    if (n >= 0 && n < static_cast<int>(sizeof buf))
        return std::string(buf, static_cast<std::size_t>(n));
    // snprintf returns the full length even when it cuts the text, so the second call gets room
    // for it and the terminator, which is then dropped.
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), "%.*f", decimals, v);
    big.pop_back();
    return big;
}

bool ParseNumber(std::string_view text, double& value) { return Parse(text, value); }
bool ParseNumber(std::string_view text, float& value) { return Parse(text, value); }

}  // namespace dustrun
