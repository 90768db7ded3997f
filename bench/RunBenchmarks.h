#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// Runs the benchmarks the command line asks for; 1 for an argument it does not know.
inline int runBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
