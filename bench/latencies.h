#pragma once
// Latencies of one side and class of a benchmark, in the order the queries
// ran. Where a run makes several passes over its queries (queries set), a
// percentile is taken over the queries, each by the median of its passes, so
// a pass that another process on a shared machine held up moves nothing;
// otherwise (or with OV_BENCH_EVERY_PASS set) every pass is a sample of its own.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

struct Latencies {
    std::vector<double> us;
    size_t queries = 0;
    // Query q by the median of its passes.
    double Median(size_t q) const {
        std::vector<double> runs;
        for (size_t k = 0; queries && k * queries + q < us.size(); ++k)
            runs.push_back(us[k * queries + q]);
        if (runs.empty())
            return 0;
        std::nth_element(runs.begin(), runs.begin() + long(runs.size() / 2), runs.end());
        return runs[runs.size() / 2];
    }
    double Percentile(double p) const {
        std::vector<double> per;
        size_t passes = queries ? us.size() / queries : 0;
        if (passes < 2 || std::getenv("OV_BENCH_EVERY_PASS")) { // each pass a sample of its own
            per = us;
        } else {
            for (size_t q = 0; q < queries; ++q)
                per.push_back(Median(q));
        }
        if (per.empty())
            return 0;
        std::sort(per.begin(), per.end());
        return per[std::min(per.size() - 1, size_t(p * double(per.size())))];
    }
};
