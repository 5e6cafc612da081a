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

// Byte offsets of the slots the module calls.
enum UtilitySlotOffset : int32_t {
  kCreateInterfaceEntryOffset = 8,
  kLuIsAvailableOffset = 24,
  kReserveLuOffset = 28,
  kReleaseLuOffset = 32,
  kNameIsAvailableOffset = 36,
  kReserveNameOffset = 40,
  kReleaseNameOffset = 44,
  kVisaNameIsAvailableOffset = 48,
  kReserveVisaNameOffset = 52,
  kReleaseVisaNameOffset = 56,
  kSetEntryStateOffset = 60,
  kRemoveEntryOffset = 64,
  kPurgeEntryOffset = 72,
  kGetEntryIntOffset = 84,
  kGetEntryStringOffset = 88,
  kSetEntryStringOffset = 92,
  kVisaConfigAvailableOffset = 108,
  kSyncVisaEntryOffset = 116,
  kEditVisaConfigOffset = 120,
  kNameIsValidOffset = 124,
  kSetEntryValueOffset = 164,
};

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
