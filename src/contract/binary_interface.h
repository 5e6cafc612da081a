// The binary interface shared by the plug-in, the host and the companion libraries.
// Every function that crosses a module boundary is __cdecl with an undecorated name;
// integers are 32-bit, texts are const char*, windows are HWND.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(_WIN32)
#define BRISEL_CDECL __cdecl
#else
#define BRISEL_CDECL
#endif

extern "C" {

// Same type as the Windows HWND, so the header needs no Windows header. The name is the
// Windows headers' own, reserved or not: any other would be another type.
struct HWND__;  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
typedef struct HWND__* WindowHandle;

// The record an EntryHandle points at: the entry's key text first, the active flag
// (nonzero while the entry's names and logical unit are reserved) at byte offset 32.
struct EntryHandleRecord {
  char key[32];
  int32_t active;
};
typedef EntryHandleRecord* EntryHandle;

enum : int32_t {
  kEntryHandleActiveOffset = 32,
  kNewEntryKeySize = 20,  // a key from create_interface_entry fits in 20 bytes
};

// --- Host side -------------------------------------------------------------------------

// Slot order of the nine-pointer table that get_entry_points fills.
enum EntryPointSlot : int32_t {
  kSlotGetInterfaceDescription = 0,
  kSlotGetInterfaceType = 1,
  kSlotGetDriverName = 2,
  kSlotDeleteInterfaceEntry = 3,
  kSlotValidExistingInterfaceEntry = 4,
  kSlotRegisterTesseraCallbacks = 5,
  kSlotDialogAddInterfaceEntry = 6,
  kSlotDialogUpdateInterfaceEntry = 7,
  kSlotAutoConfigureInterfaces = 8,
  kEntryPointSlotCount = 9,
};

typedef const char*(BRISEL_CDECL* GetInterfaceDescriptionFn)(void);
typedef int(BRISEL_CDECL* GetInterfaceTypeFn)(void);
typedef const char*(BRISEL_CDECL* GetDriverNameFn)(void);
typedef int(BRISEL_CDECL* DeleteInterfaceEntryFn)(const char* key, int release);
typedef int(BRISEL_CDECL* ValidExistingInterfaceEntryFn)(const char* key);
struct HostCallbacks;
typedef void(BRISEL_CDECL* RegisterTesseraCallbacksFn)(HostCallbacks* callbacks);
typedef void(BRISEL_CDECL* DialogAddInterfaceEntryFn)(WindowHandle parent, int flags);
typedef void(BRISEL_CDECL* DialogUpdateInterfaceEntryFn)(WindowHandle parent, int flags,
                                                         EntryHandle handle);
typedef int(BRISEL_CDECL* AutoConfigureInterfacesFn)(void);
typedef void(BRISEL_CDECL* GetEntryPointsFn)(void* table[kEntryPointSlotCount]);

typedef int(BRISEL_CDECL* AddInterfaceLineFn)(const char* row, EntryHandle handle);
typedef int(BRISEL_CDECL* RemoveInterfaceLineFn)(const char* row);

// The host's callback record; the module uses its first two slots only.
struct HostCallbacks {
  AddInterfaceLineFn add_interface_line;
  RemoveInterfaceLineFn remove_interface_line;
};

// --- Configuration utility library -----------------------------------------------------

enum : int32_t {
  kUtilityEntryTableSize = 172,  // the size word the caller sets before the call
  kUtilityEntrySlotCount = 42,
};

// A 32-bit size word and 42 pointers; the slot at byte offset o (in the 32-bit layout)
// is pointer index (o - 4) / 4.
struct UtilityEntryTable {
  int32_t size;
  void* slots[kUtilityEntrySlotCount];
};

constexpr int utility_slot_index(int byte_offset) {
  return (byte_offset - 4) / 4;
}

typedef int(BRISEL_CDECL* CreateInterfaceEntryFn)(char key[kNewEntryKeySize]);
typedef int(BRISEL_CDECL* LuFn)(int lu);
typedef int(BRISEL_CDECL* NameFn)(const char* name);
typedef EntryHandle(BRISEL_CDECL* SetEntryStateFn)(const char* key, const char* driver, int state);
typedef int(BRISEL_CDECL* KeyFn)(const char* key);
typedef int(BRISEL_CDECL* GetEntryIntFn)(const char* key, const char* value, int dflt);
typedef int(BRISEL_CDECL* GetEntryStringFn)(const char* key, const char* value, const char* dflt,
                                            char* buffer, int size);
typedef int(BRISEL_CDECL* SetEntryStringFn)(const char* key, const char* value, const char* text);
typedef int(BRISEL_CDECL* VisaConfigAvailableFn)(EntryHandle handle);
typedef int(BRISEL_CDECL* SyncVisaEntryFn)(int zero, const char* key);
typedef int(BRISEL_CDECL* EditVisaConfigFn)(WindowHandle owner, EntryHandle handle);
typedef int(BRISEL_CDECL* SetEntryValueFn)(const char* key, const char* value, int type,
                                           const void* data, int size);

// The slots the module calls, each once: X(call, offset constant, byte offset, function type).
// Whatever reads or fills a slot (the module's view, the libraries' tables, the test
// stand-ins) goes through this list or the typed accessors below, so an offset always comes
// with its own signature. The call names are those of the functions behind the slots.
// clang-format off
#define BRISEL_UTILITY_SLOTS(X)                                                        \
  X(create_interface_entry, kCreateInterfaceEntryOffset,   8, CreateInterfaceEntryFn) \
  X(lu_is_available,        kLuIsAvailableOffset,         24, LuFn)                   \
  X(reserve_lu,             kReserveLuOffset,             28, LuFn)                   \
  X(release_lu,             kReleaseLuOffset,             32, LuFn)                   \
  X(name_is_available,      kNameIsAvailableOffset,       36, NameFn)                 \
  X(reserve_name,           kReserveNameOffset,           40, NameFn)                 \
  X(release_name,           kReleaseNameOffset,           44, NameFn)                 \
  X(visa_name_is_available, kVisaNameIsAvailableOffset,   48, NameFn)                 \
  X(reserve_visa_name,      kReserveVisaNameOffset,       52, NameFn)                 \
  X(release_visa_name,      kReleaseVisaNameOffset,       56, NameFn)                 \
  X(set_entry_state,        kSetEntryStateOffset,         60, SetEntryStateFn)        \
  X(remove_entry,           kRemoveEntryOffset,           64, KeyFn)                  \
  X(purge_entry,            kPurgeEntryOffset,            72, KeyFn)                  \
  X(get_entry_int,          kGetEntryIntOffset,           84, GetEntryIntFn)          \
  X(get_entry_string,       kGetEntryStringOffset,        88, GetEntryStringFn)       \
  X(set_entry_string,       kSetEntryStringOffset,        92, SetEntryStringFn)       \
  X(visa_config_available,  kVisaConfigAvailableOffset,  108, VisaConfigAvailableFn)  \
  X(sync_visa_entry,        kSyncVisaEntryOffset,        116, SyncVisaEntryFn)        \
  X(edit_visa_config,       kEditVisaConfigOffset,       120, EditVisaConfigFn)       \
  X(name_is_valid,          kNameIsValidOffset,          124, NameFn)                 \
  X(set_entry_value,        kSetEntryValueOffset,        164, SetEntryValueFn)
// clang-format on

#define BRISEL_UTILITY_OFFSET_CONSTANT(call, constant, offset, Function) constant = (offset),
enum UtilitySlotOffset : int32_t { BRISEL_UTILITY_SLOTS(BRISEL_UTILITY_OFFSET_CONSTANT) };
#undef BRISEL_UTILITY_OFFSET_CONSTANT

// Answers 0 when it filled the table.
typedef int(BRISEL_CDECL* GetTarnexEntryPtsExFn)(UtilityEntryTable* table);

enum : int32_t { kRegistryBinaryType = 3 };

// --- Board enumeration library ---------------------------------------------------------

enum : int32_t {
  kEnumerationBufferSize = 26804,
  kEnumerationRecordCount = 100,
  kEnumerationRecordStride = 268,
  kEnumerationBoardNumberOffset = 256,
  kEnumerationCountOffset = 26800,
};

// Fills the 26804-byte buffer; nonzero means the buffer and its count are valid.
typedef int(BRISEL_CDECL* EnumerateGpibInterfacesFn)(void* buffer);

}  // extern "C"

// The function type of the slot at a byte offset; defined only for the listed slots, so an
// offset the list does not name does not compile, nor does an offset listed twice.
template <int ByteOffset>
struct UtilitySlot;
#define BRISEL_UTILITY_SLOT_TYPE(call, constant, offset, Function)                                 \
  template <>                                                                                      \
  struct UtilitySlot<offset> {                                                                     \
    static_assert((offset) % 4 == 0 && (offset) >= 4 && (offset) < 4 + 4 * kUtilityEntrySlotCount, \
                  #call ": a slot's offset is a pointer's place after the size word");             \
    using Fn = Function;                                                                           \
  };
BRISEL_UTILITY_SLOTS(BRISEL_UTILITY_SLOT_TYPE)
#undef BRISEL_UTILITY_SLOT_TYPE

template <int ByteOffset>
using UtilitySlotFn = typename UtilitySlot<ByteOffset>::Fn;

// The slot at a byte offset, as its own function type.
template <int ByteOffset>
UtilitySlotFn<ByteOffset> utility_slot(const UtilityEntryTable& table) {
  return reinterpret_cast<UtilitySlotFn<ByteOffset>>(table.slots[utility_slot_index(ByteOffset)]);
}

// Puts a function into the slot at a byte offset; a function of another signature does not
// convert, so a wrong pairing does not compile.
template <int ByteOffset>
void put_utility_slot(UtilityEntryTable& table, UtilitySlotFn<ByteOffset> function) {
  table.slots[utility_slot_index(ByteOffset)] = reinterpret_cast<void*>(function);
}

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(UtilityEntryTable) == kUtilityEntryTableSize, "172-byte table");
#endif
static_assert(offsetof(EntryHandleRecord, active) == kEntryHandleActiveOffset, "flag at 32");

// The active flag of a handle record, read as the module relies on it: at offset 32.
inline int32_t entry_handle_active(const EntryHandleRecord* handle) {
  int32_t active = 0;
  std::memcpy(&active, reinterpret_cast<const char*>(handle) + kEntryHandleActiveOffset,
              sizeof active);
  return active;
}

inline const char* entry_handle_key(const EntryHandleRecord* handle) {
  return reinterpret_cast<const char*>(handle);
}
