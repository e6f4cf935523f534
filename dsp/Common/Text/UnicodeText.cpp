/*
 * Reads and writes UTF-8 one code point at a time. decodeAt accepts only well-formed sequences and
 * reports how many bytes to skip otherwise, and append encodes a code point back. Case maps search
 * sorted tables of runs. mapEach applies a map to each character and copies ill-formed bytes as
 * they are. trimmed walks forward over white space, then hands the rest to trimmedEnd, which steps
 * backward to sequence starts.
 */
#include "UnicodeText.h"

#include <algorithm>
#include <iterator>

namespace
{
/** Every step-th code point from first to last maps to itself plus delta. */
struct CaseRun
{
    char32_t first;
    char32_t last;
    // This must not be 0, since mapped divides by it. As an example, a run from 10 to 20 with step
    // 2 and delta 1 maps 12 to 13 but leaves 13 and 21 unchanged.
    unsigned step;
    int delta;
};

#include "UnicodeCaseTables.inc"

// The runs must be sorted by first for upper_bound to work. Only the last run starting at or
// before c is ever checked.
template <std::size_t size> char32_t mapped (const CaseRun (&runs)[size], char32_t c) noexcept
{
    // The last run that starts at or before c.
    const auto* after = std::upper_bound (std::begin (runs), std::end (runs), c,
                                          [] (char32_t value, const CaseRun& run) { return value < run.first; });
    if (after == std::begin (runs))
        return c;
    const auto& run = *(after - 1);
    if (c > run.last || (c - run.first) % run.step != 0)
        return c;
    // The sum is done in signed arithmetic so that a negative delta moves c down.
    return static_cast<char32_t> (static_cast<long> (c) + run.delta);
}

/** text with every well-formed character replaced by map's result, ill-formed bytes copied as they are. */
template <typename Map> std::string mapEach (std::string_view text, Map map)
{
    std::string out;
    out.reserve (text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const auto byte = static_cast<unsigned char> (text[i]);
        if (byte < 0x80)
        {
            // ASCII bytes skip decoding. Each of the three maps used here returns ASCII for ASCII
            // input, so the result fits in one byte.
            out += static_cast<char> (map (byte));
            ++i;
            continue;
        }
        const auto decoded = UnicodeText::decodeAt (text, i);
        if (decoded.length == 0)
        {
            // The ill-formed part is copied byte for byte and the loop resumes right after it.
            out.append (text.substr (i, decoded.skip));
            i += decoded.skip;
            continue;
        }
        // The mapped character may encode to a different length, so the output can differ in size
        // from the input.
        UnicodeText::append (out, map (decoded.character));
        i += decoded.length;
    }
    return out;
}
} // namespace

namespace UnicodeText
{
Decoded decodeAt (std::string_view bytes, std::size_t at) noexcept
{
    const auto byte = [&bytes] (std::size_t i) { return static_cast<unsigned char> (bytes[i]); };
    const auto lead = byte (at);
    // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF fall through to the final else and are reported as
    // ill-formed with a skip of 1.
    if (lead < 0x80)
        return {lead, 1, 1};

    std::size_t length = 0;
    char32_t value = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf)
    {
        length = 2;
        value = lead & 0x1f;
    }
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        value = lead & 0x0f;
        if (lead == 0xe0)
            low = 0xa0; // overlong below U+0800
        else if (lead == 0xed)
            high = 0x9f; // surrogates
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xf0)
            low = 0x90; // overlong below U+10000
        else if (lead == 0xf4)
            high = 0x8f; // above U+10FFFF
    }
    else
        return {0, 0, 1};

    for (std::size_t k = 1; k < length; ++k)
    {
        // A sequence cut off by the end of the text skips only the bytes already accepted. For
        // example, E2 82 at the end gives a skip of 2.
        if (at + k >= bytes.size())
            return {0, 0, k};
        const auto next = byte (at + k);
        // Only the second byte has a narrowed range. For example, E0 followed by 9F is an overlong
        // form and is rejected with a skip of 1.
        const auto lo = k == 1 ? low : static_cast<unsigned char> (0x80);
        const auto hi = k == 1 ? high : static_cast<unsigned char> (0xbf);
        if (next < lo || next > hi)
            return {0, 0, k};
        value = (value << 6) | (next & 0x3f);
    }
    return {value, length, length};
}

void append (std::string& text, char32_t c)
{
    if (c < 0x80)
        text += static_cast<char> (c);
    else if (c < 0x800)
    {
        // For example, U+00E9 becomes C3 A9: 0xC0 | 3 followed by 0x80 | 0x29.
        text += static_cast<char> (0xc0 | (c >> 6));
        text += static_cast<char> (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        text += static_cast<char> (0xe0 | (c >> 12));
        text += static_cast<char> (0x80 | ((c >> 6) & 0x3f));
        text += static_cast<char> (0x80 | (c & 0x3f));
    }
    else
    {
        text += static_cast<char> (0xf0 | (c >> 18));
        text += static_cast<char> (0x80 | ((c >> 12) & 0x3f));
        text += static_cast<char> (0x80 | ((c >> 6) & 0x3f));
        text += static_cast<char> (0x80 | (c & 0x3f));
    }
}

char32_t toUpper (char32_t c) noexcept
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    return mapped (upperRuns, c);
}

char32_t toLower (char32_t c) noexcept
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    return mapped (lowerRuns, c);
}

char32_t toFolded (char32_t c) noexcept
{
    // Upper case first, then lower case, so letters that share an upper case end up with one
    // folded form.
    return toLower (toUpper (c));
}

std::string upperCase (std::string_view text)
{
    return mapEach (text, toUpper);
}

std::string lowerCase (std::string_view text)
{
    return mapEach (text, toLower);
}

std::string folded (std::string_view text)
{
    return mapEach (text, toFolded);
}

bool equalIgnoringCase (std::string_view a, std::string_view b)
{
    // Equal texts return at once, without allocating the two folded strings.
    return a == b || folded (a) == folded (b);
}

bool isBlank (char32_t c) noexcept
{
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

std::string_view trimmedEnd (std::string_view text) noexcept
{
    auto end = text.size();
    while (end > 0)
    {
        // Step back to the start of the last sequence: at most three continuation bytes.
        auto start = end - 1;
        // Stops at a non-continuation byte or after three continuation bytes. For text ending in
        // E3 80 80, start stops on the E3 byte.
        while (start > 0 && end - start < 4 && (static_cast<unsigned char> (text[start]) & 0xc0) == 0x80)
            --start;
        const auto decoded = decodeAt (text, start);
        // A decoded length shorter than end - start means the bytes do not form one sequence
        // ending at end. Such bytes, and ill-formed ones, are kept.
        if (decoded.length != end - start || ! isBlank (decoded.character))
            break;
        end = start;
    }
    return text.substr (0, end);
}

std::string_view trimmed (std::string_view text) noexcept
{
    std::size_t start = 0;
    while (start < text.size())
    {
        const auto decoded = decodeAt (text, start);
        // Forward trimming stops at the first ill-formed byte, so it never skips past a byte it
        // cannot read.
        if (decoded.length == 0 || ! isBlank (decoded.character))
            break;
        start += decoded.length;
    }
    return trimmedEnd (text.substr (start));
}
} // namespace UnicodeText
