// What one probe of a name search costs the module besides the library's answer: forming
// the candidate names. The defaults form two per probe ("gpib" and "GPIB" with the number), a
// VISA arrow one. The module writes them digit by digit; "%s%d" is shown for comparison.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "entries/numbered_name.h"

namespace {

void BM_CandidateNamesFormatted(benchmark::State& state) {
  char name[32];
  char visa_name[32];
  int number = 0;
  for (auto _ : state) {
    std::snprintf(name, sizeof name, "%s%d", "gpib", number);
    std::snprintf(visa_name, sizeof visa_name, "%s%d", "GPIB", number);
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(visa_name);
    number = (number + 1) % 100000;
  }
}
BENCHMARK(BM_CandidateNamesFormatted);

void BM_CandidateNamesWritten(benchmark::State& state) {
  char name[32];
  char visa_name[32];
  int number = 0;
  for (auto _ : state) {
    brisel::format_numbered_name(name, sizeof name, "gpib", number);
    brisel::format_numbered_name(visa_name, sizeof visa_name, "GPIB", number);
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(visa_name);
    number = (number + 1) % 100000;
  }
}
BENCHMARK(BM_CandidateNamesWritten);

}  // namespace
