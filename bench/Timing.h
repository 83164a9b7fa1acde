// What the window benchmarks share: a stopwatch for one call, and the best
// and the median of a few runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

inline double Ms(const std::function<void()> &f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Figures {
    std::vector<double> v;
    double Best() const { return *std::min_element(v.begin(), v.end()); }
    double Median() const {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
    }
};
