// The word-list file the import benchmarks read: made-up words of 3 to 12 letters in mixed
// case, separated as pasted lists are (line ends of every kind, commas, blanks).
#pragma once

#include <QByteArray>

#include <random>

namespace bench {

inline QByteArray listFile(int words) {
    std::mt19937 gen(2024);
    std::uniform_int_distribution<int> len(3, 12);
    std::uniform_int_distribution<int> letter(0, 51);
    std::uniform_int_distribution<int> sep(0, 4);
    const char* separators[] = {"\n", "\r\n", "\r", ", ", " "};
    QByteArray text;
    for (int i = 0; i < words; ++i) {
        const int n = len(gen);
        for (int k = 0; k < n; ++k) {
            const int l = letter(gen);
            text += static_cast<char>(l < 26 ? 'a' + l : 'A' + l - 26);
        }
        text += separators[sep(gen)];
    }
    return text;
}

} // namespace bench
