#include "Random.h"

#include <cassert>
#include <random>

namespace framework {

namespace detail {

constinit RandomOverride* randomOverride = nullptr;
constinit Xoshiro256 randomEngine;

namespace {

std::uint64_t splitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// 256 bits from the system's entropy source.
bool seedFromSystem() {
    std::random_device device;
    std::array<std::uint64_t, 4> state{};
    for (std::uint64_t& word : state) {
        word = (std::uint64_t{device()} << 32) | device();
    }
    if (state == std::array<std::uint64_t, 4>{}) {
        state[0] = 1; // the one state the generator cannot leave
    }
    randomEngine.setState(state);
    return true;
}

[[maybe_unused]] const bool seeded = seedFromSystem();

} // namespace

void Xoshiro256::seed(std::uint64_t seed) {
    for (std::uint64_t& word : s_) {
        word = splitMix64(seed);
    }
}

namespace {

// Polynomials over GF(2) of degree below 256, bit k the coefficient of x^k.
using Poly = std::array<std::uint64_t, 4>;

bool coefficient(const Poly& p, int k) {
    return ((p[static_cast<std::size_t>(k / 64)] >> (k % 64)) & 1u) != 0;
}

void flip(Poly& p, int k) {
    p[static_cast<std::size_t>(k / 64)] ^= std::uint64_t{1} << (k % 64);
}

// The step's characteristic polynomial x^256 + low: the generator's period is 2^256 - 1, so
// it is primitive and is the least polynomial of any one state bit's sequence, which
// Berlekamp-Massey finds from 512 of its values.
const Poly& characteristicLow() {
    static const Poly low = [] {
        constexpr int kDegree = 256;
        constexpr int kBits = 2 * kDegree;
        Xoshiro256 g;
        g.seed(1);
        std::array<bool, kBits> bits{};
        for (bool& bit : bits) {
            bit = (g.state()[0] & 1u) != 0;
            g.discard(1);
        }
        // c: the connection polynomial, c[0] = 1, with bits[n] = sum c[i] bits[n - i].
        std::array<bool, kBits + 1> c{};
        std::array<bool, kBits + 1> b{};
        c[0] = b[0] = true;
        int length = 0;
        int shift = 1;
        for (int n = 0; n < kBits; ++n) {
            bool discrepancy = bits[static_cast<std::size_t>(n)];
            for (int i = 1; i <= length; ++i) {
                discrepancy ^=
                    c[static_cast<std::size_t>(i)] && bits[static_cast<std::size_t>(n - i)];
            }
            if (!discrepancy) {
                ++shift;
                continue;
            }
            const std::array<bool, kBits + 1> before = c;
            for (int i = 0; i + shift <= kBits; ++i) {
                c[static_cast<std::size_t>(i + shift)] ^= b[static_cast<std::size_t>(i)];
            }
            if (2 * length <= n) {
                length = n + 1 - length;
                b = before;
                shift = 1;
            } else {
                ++shift;
            }
        }
        // The characteristic polynomial is c reversed: x^256 + sum c[i] x^(256 - i).
        Poly p{};
        for (int i = 1; i <= kDegree; ++i) {
            if (c[static_cast<std::size_t>(i)]) {
                flip(p, kDegree - i);
            }
        }
        return p;
    }();
    return low;
}

// a * x mod the characteristic polynomial.
Poly timesX(const Poly& a) {
    const bool carry = coefficient(a, 255);
    Poly r{};
    for (std::size_t w = 4; w-- > 0;) {
        r[w] = (a[w] << 1) | (w > 0 ? a[w - 1] >> 63 : 0);
    }
    if (carry) {
        const Poly& low = characteristicLow();
        for (std::size_t w = 0; w < 4; ++w) {
            r[w] ^= low[w];
        }
    }
    return r;
}

// a * b mod the characteristic polynomial.
Poly times(const Poly& a, const Poly& b) {
    Poly r{};
    for (int k = 255; k >= 0; --k) {
        r = timesX(r);
        if (coefficient(b, k)) {
            for (std::size_t w = 0; w < 4; ++w) {
                r[w] ^= a[w];
            }
        }
    }
    return r;
}

} // namespace

void Xoshiro256::discard(std::uint64_t n) {
    // Below this many, stepping costs less than the polynomials (some 60 microseconds).
    constexpr std::uint64_t kStepped = std::uint64_t{1} << 16;
    if (n < kStepped) {
        for (; n > 0; --n) {
            step();
        }
        return;
    }
    // The step is a linear map S with characteristic polynomial P; S^n = r(S) where
    // r = x^n mod P, so the state n steps on is the sum of r's terms applied to this one.
    Poly r{};
    flip(r, 0);
    Poly power{};
    flip(power, 1);
    for (std::uint64_t k = n; k != 0; k >>= 1) {
        if ((k & 1u) != 0) {
            r = times(r, power);
        }
        power = times(power, power);
    }
    std::array<std::uint64_t, 4> sum{};
    for (int k = 0; k < 256; ++k) {
        if (coefficient(r, k)) {
            for (std::size_t w = 0; w < 4; ++w) {
                sum[w] ^= s_[w];
            }
        }
        step();
    }
    s_ = sum;
}

} // namespace detail

void seedRandom(std::uint64_t seed) {
    detail::randomEngine.seed(seed);
}

std::optional<detail::Xoshiro256> randomState() {
    if (detail::randomOverride != nullptr) {
        return std::nullopt;
    }
    return detail::randomEngine;
}

void skipRandom(std::uint64_t n) {
    if (detail::randomOverride == nullptr) {
        detail::randomEngine.discard(n);
    }
}

ScopedRandomScript::ScopedRandomScript(std::vector<double> values) : values_(std::move(values)) {
    assert(detail::randomOverride == nullptr);
    if (values_.empty()) {
        values_.push_back(0.0);
    }
    detail::randomOverride = this;
}

ScopedRandomScript::~ScopedRandomScript() {
    detail::randomOverride = nullptr;
}

double ScopedRandomScript::next() {
    return values_[next_++ % values_.size()];
}

ScopedRandomSource::ScopedRandomSource(std::function<double()> source)
    : source_(std::move(source)) {
    assert(detail::randomOverride == nullptr);
    detail::randomOverride = this;
}

ScopedRandomSource::~ScopedRandomSource() {
    detail::randomOverride = nullptr;
}

} // namespace framework
