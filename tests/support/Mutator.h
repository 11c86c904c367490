#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace hl::test {

// Seeded variants of well-formed inputs for fuzz tests: bytes flipped, dropped or
// repeated, cut short, and pieces that parsers tend to choke on spliced in. The same
// seed gives the same corpus every run.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : random_(seed) {}

    std::string Mutate(const std::string& seed) {
        std::string text = seed;
        const int edits = Below(4) + 1;
        for (int i = 0; i < edits; ++i) Edit(text);
        return text;
    }

    // One of `choices`, uniformly.
    template <class T> const T& Pick(const std::vector<T>& choices) { return choices[Below(static_cast<int>(choices.size()))]; }
    int Below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }

private:
    size_t At(const std::string& text) { return text.empty() ? 0 : static_cast<size_t>(Below(static_cast<int>(text.size()) + 1)); }

    void Edit(std::string& text) {
        static const std::vector<std::string> kPieces = {
            "[", "]", "{", "}", "\"", ",", ":", "-", "0", "1e400", "-1e400", "1e38", "3.5e38", "NaN", "nan", "inf",
            "2147483648", "-2147483649", "99999999999999999999", "-0", "null", "true", "\\u0000", "\\ud800",
            std::string(1, '\0'), "\xff", "\xc3", "\xed\xa0\x80", "\n", "\r\n", std::string(64, '['), std::string(200, '{'),
            std::string(3000, 'a'),
        };
        switch (Below(6)) {
            case 0:  // flip a byte
                if (!text.empty()) text[At(text) % text.size()] ^= static_cast<char>(1 << Below(8));
                break;
            case 1:  // drop a run
                if (!text.empty()) {
                    const size_t from = At(text) % text.size();
                    text.erase(from, static_cast<size_t>(Below(8) + 1));
                }
                break;
            case 2: text.insert(At(text), Pick(kPieces)); break;
            case 3: text.resize(At(text)); break;  // cut short
            case 4: {                              // repeat a run
                const size_t from = At(text);
                text.insert(from, text.substr(from, static_cast<size_t>(Below(16) + 1)));
                break;
            }
            default: text.replace(At(text), static_cast<size_t>(Below(4)), Pick(kPieces)); break;
        }
    }

    std::mt19937 random_;
};

}  // namespace hl::test
