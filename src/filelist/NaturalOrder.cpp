#include "filelist/NaturalOrder.h"

namespace sonvark::filelist {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

unsigned char folded(char c) {
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// The digits of a number from `position` on, its leading zeros left out; `position` moves past
// the whole run.
std::string_view numberAt(std::string_view text, size_t& position) {
    while (position < text.size() && text[position] == '0') {
        ++position;
    }
    const size_t start = position;
    while (position < text.size() && isDigit(text[position])) {
        ++position;
    }
    return text.substr(start, position - start);
}

// Negative, zero or positive as a sorts before, with or after b, ties left at zero.
int compareNaturally(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Numbers of any length compare by their digits, so no run is too long to count.
            const std::string_view x = numberAt(a, i);
            const std::string_view y = numberAt(b, j);
            if (x.size() != y.size()) {
                return x.size() < y.size() ? -1 : 1;
            }
            if (const int order = x.compare(y); order != 0) {
                return order;
            }
            continue;
        }
        const unsigned char x = folded(a[i]);
        const unsigned char y = folded(b[j]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
        ++i;
        ++j;
    }
    const bool aLeft = i < a.size();
    const bool bLeft = j < b.size();
    return aLeft == bLeft ? 0 : (aLeft ? 1 : -1);
}

} // namespace

bool naturalLess(std::string_view a, std::string_view b) {
    if (const int order = compareNaturally(a, b); order != 0) {
        return order < 0;
    }
    return a < b;
}

} // namespace sonvark::filelist
