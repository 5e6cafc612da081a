// An enumeration library that fills the buffer by the contract's literal layout, not by the
// shared header: 100 records of 268 bytes, the board number at byte 256 of its record, the
// record count at byte 26800 of the 26804-byte buffer. Every byte it does not mean is 0xFF,
// so a read from any other place finds board -1 (ignored) or a negative count.
//
// It reports board 3 in record 1 (record 0 holds -1) with a count of 2, and answers 1; a
// buffer the caller allocated smaller than 26804 bytes gets nothing and the answer 0. Built
// a second time with LITERAL_BOARD_OFFSET 252, which puts the board where the contract
// does not: a module reading the contract's place then finds no board.
#include <malloc.h>

#include <cstdint>
#include <cstring>

#ifndef LITERAL_BOARD_OFFSET
#define LITERAL_BOARD_OFFSET 256
#endif

extern "C" __declspec(dllexport) int __cdecl EnumerateGpibInterfaces(void* buffer) {
  if (_msize(buffer) < 26804) return 0;
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::memset(bytes, 0xFF, 26804);
  const int32_t board = 3;
  std::memcpy(bytes + 268 * 1 + LITERAL_BOARD_OFFSET, &board, sizeof board);
  const int32_t count = 2;
  std::memcpy(bytes + 26800, &count, sizeof count);
  return 1;
}
