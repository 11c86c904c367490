// The bench binary's entry: Google Benchmark's own run, then the performance table's rows.
#include <benchmark/benchmark.h>

#include <iostream>

#include "bench/GoalRows.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    hl::bench::PrintRows(std::cout);
    return 0;
}
