// What one probe of a name search costs the module besides the library's answer: forming
// the candidate names. The defaults form two per probe ("gpib%d" and "GPIB%d" with "%s%d"),
// a VISA arrow one. For comparison, the same text written digit by digit after the prefix.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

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

// Writes prefix and the decimal digits of a non-negative number.
void write_numbered(char* out, const char* prefix, int number) {
  const std::size_t length = std::strlen(prefix);
  std::memcpy(out, prefix, length);
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  for (int at = 0; at < count; ++at) out[length + at] = digits[count - 1 - at];
  out[length + count] = '\0';
}

void BM_CandidateNamesWritten(benchmark::State& state) {
  char name[32];
  char visa_name[32];
  int number = 0;
  for (auto _ : state) {
    write_numbered(name, "gpib", number);
    write_numbered(visa_name, "GPIB", number);
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(visa_name);
    number = (number + 1) % 100000;
  }
}
BENCHMARK(BM_CandidateNamesWritten);

}  // namespace
