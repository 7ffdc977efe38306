/*
 * Reads number-field texts as doubles and rounds them half to even. LiesFeldzahl checks the
 * grammar by hand while copying the text into the form std::from_chars reads. Alongside, it keeps
 * the decimal order of the number's leading digit. When from_chars reports a range error, that
 * order tells overflow from underflow.
 */
#include "generation/Feldzahl.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tanlisten {

namespace {

bool IstLeerzeichen(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<double> LiesFeldzahl(std::string_view text) {
    while (!text.empty() && IstLeerzeichen(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IstLeerzeichen(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;

    // Copy into a normalised form ('.' as decimal mark, no '+') for from_chars,
    // checking the grammar on the way.
    std::string norm;
    norm.reserve(text.size());
    std::size_t i = 0;
    bool negativ = false;
    // Only a '-' is copied; a '+' is dropped because std::from_chars reads no plus sign.
    if (text[i] == '+' || text[i] == '-') {
        negativ = text[i] == '-';
        if (negativ)
            norm.push_back('-');
        ++i;
    }
    // Decimal order of the leading digit, to tell overflow from underflow.
    long long ordnung = 0;
    bool ganzTeilNull = true;
    std::size_t ganzZiffern = 0;
    while (i < text.size() && IstZiffer(text[i])) {
        // Leading zeros do not raise the order: for "007" the two zeros add nothing and the 7
        // makes ordnung 1.
        if (!ganzTeilNull || text[i] != '0') {
            ganzTeilNull = false;
            ++ordnung;
        }
        norm.push_back(text[i++]);
        ++ganzZiffern;
    }
    std::size_t bruchZiffern = 0;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        // A ',' is written as '.', the only decimal mark from_chars takes.
        norm.push_back('.');
        ++i;
        bool nurNullen = ganzTeilNull;
        while (i < text.size() && IstZiffer(text[i])) {
            if (nurNullen && text[i] == '0')
                --ordnung;
            else
                nurNullen = false;
            norm.push_back(text[i++]);
            ++bruchZiffern;
        }
    }
    // A lone sign or mark such as "-" or "." has no digits and is refused, while "5." and ".5"
    // pass.
    if (ganzZiffern + bruchZiffern == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        norm.push_back('e');
        ++i;
        bool expNegativ = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            expNegativ = text[i] == '-';
            if (expNegativ)
                norm.push_back('-');
            ++i;
        }
        // Held beyond any text's length, so that the leading zeros of even
        // the longest text cannot turn the order of a huge number negative.
        constexpr long long ExponentGrenze = 100'000'000'000'000'000;
        long long exponent = 0;
        std::size_t expZiffern = 0;
        while (i < text.size() && IstZiffer(text[i])) {
            // Past the cap, further exponent digits are still copied for from_chars but no longer
            // added, so exponent cannot overflow a long long.
            if (exponent < ExponentGrenze)
                exponent = exponent * 10 + (text[i] - '0');
            norm.push_back(text[i++]);
            ++expZiffern;
        }
        // "1e" and "1e+" are refused.
        if (expZiffern == 0)
            return std::nullopt;
        // For "0,05e3": the zero before the mark adds nothing, the zero after it lowers ordnung to
        // -1, the 5 stops that, and the exponent gives 2.
        ordnung += expNegativ ? -exponent : exponent;
    }
    if (i != text.size())
        return std::nullopt;

    double wert = 0.0;
    const auto [ende, fehler] = std::from_chars(norm.data(), norm.data() + norm.size(), wert);
    if (fehler == std::errc::result_out_of_range) {
        // A positive order means too large, so infinity; otherwise too small, so zero; the sign is
        // kept either way.
        const double betrag = ordnung > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negativ ? -betrag : betrag;
    }
    if (fehler != std::errc{} || ende != norm.data() + norm.size() || std::isnan(wert))
        return std::nullopt;
    return wert;
}

double RundeHalbGerade(double wert) {
    const double unten = std::floor(wert);
    const double rest = wert - unten;
    if (rest < 0.5)
        return unten;
    if (rest > 0.5)
        return unten + 1.0;
    // 2.5 gives unten 2 and rest 0.5, and 2 is even, so 2. For -2.5, unten is -3 and fmod(-3, 2)
    // is -1, so the result is -2.
    return std::fmod(unten, 2.0) == 0.0 ? unten : unten + 1.0;
}

} // namespace tanlisten
