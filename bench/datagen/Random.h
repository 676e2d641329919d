#pragma once

#include <QList>
#include <cstdint>
#include <random>

namespace qb::bench {

// A seeded generator whose sequence depends only on the seed, so a data set can be rebuilt
// byte for byte (std:: distributions are not portable across libraries, hence our own).
class Random {
public:
    explicit Random(std::uint64_t seed) : m_engine(seed) {}

    std::uint64_t bits() { return m_engine(); }
    // Uniform in [0, n); n > 0.
    int below(int n) { return int((static_cast<unsigned __int128>(m_engine()) * unsigned(n)) >> 64); }
    // Uniform in [lo, hi].
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(double p) { return double(m_engine() >> 11) * 0x1.0p-53 < p; }
    double unit() { return double(m_engine() >> 11) * 0x1.0p-53; }

    template <typename T, std::size_t N>
    const T &pick(const T (&items)[N]) { return items[below(int(N))]; }
    template <typename T>
    const T &pick(const QList<T> &items) { return items[below(int(items.size()))]; }

private:
    std::mt19937_64 m_engine;
};

} // namespace qb::bench
