// The median of a bench's timed runs: the middle one once sorted (the upper
// of the two middle ones for an even count), 0 for none.
#pragma once

#include <algorithm>
#include <vector>

namespace kr::bench {

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace kr::bench
