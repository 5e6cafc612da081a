// The C++ runtime pieces a shipped DLL needs, in place of the toolchain's. The DLLs build
// without exceptions: none may cross the binary interface, and nothing in them catches one.
// The toolchain's versions of these functions throw, and linking them drags in the exception
// machinery (an emergency pool allocated at every load and never given back, and a
// threading library whose TLS index, thread and event outlive every unload). Here every such
// failure ends the process at once instead.
//
// The throw helpers replace the runtime library's object that defines them all: should
// anything pull that object in, the link fails on the duplicate definitions instead of
// leaking silently.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

namespace {

[[noreturn]] void fail() {
  std::abort();
}

void* allocate_or_fail(std::size_t size) {
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) fail();
  return block;
}

}  // namespace

// --- The library's throw helpers -------------------------------------------------------

// These stand in for the library's own definitions of the same names, which is the point:
// they are the library's hooks, declared by its headers in std.
namespace std {  // NOLINT(cert-dcl58-cpp): defines the library's hooks, declares nothing new

void __throw_bad_exception() {
  fail();
}
void __throw_bad_alloc() {
  fail();
}
void __throw_bad_array_new_length() {
  fail();
}
void __throw_bad_cast() {
  fail();
}
void __throw_bad_typeid() {
  fail();
}
void __throw_logic_error(const char*) {
  fail();
}
void __throw_domain_error(const char*) {
  fail();
}
void __throw_invalid_argument(const char*) {
  fail();
}
void __throw_length_error(const char*) {
  fail();
}
void __throw_out_of_range(const char*) {
  fail();
}
void __throw_out_of_range_fmt(const char*, ...) {  // NOLINT(cert-dcl50-cpp): its declared form
  fail();
}
void __throw_runtime_error(const char*) {
  fail();
}
void __throw_range_error(const char*) {
  fail();
}
void __throw_overflow_error(const char*) {
  fail();
}
void __throw_underflow_error(const char*) {
  fail();
}

}  // namespace std

// --- The text class, compiled here without exceptions -------------------------------------
// The library's own copy of its members is compiled with exception handling, which would
// bring the whole exception machinery along.

template class std::basic_string<char>;

// --- A pure virtual call: a broken object, never a recoverable state --------------------

// The names are the C++ ABI's, which the compiler's code calls.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" void __cxa_pure_virtual() {
  fail();
}
extern "C" void __cxa_deleted_virtual() {
  fail();
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

// --- Allocation over the C runtime's heap ----------------------------------------------

void* operator new(std::size_t size) {
  return allocate_or_fail(size);
}
void* operator new[](std::size_t size) {
  return allocate_or_fail(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size != 0 ? size : 1);
}

void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
