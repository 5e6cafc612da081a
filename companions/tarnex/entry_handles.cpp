#include "entry_handles.h"

#include <cstdio>
#include <cstring>
#include <deque>

#include "srw_lock.h"
#include "store_paths.h"

namespace tarnex {

namespace {

struct HandleSlot {
  EntryHandleRecord record;  // first, so the handle points at the key text
  char driver[32];
};

// A deque keeps every element where it is when more are added. Made while the library
// loads, so no first use on another thread can race its construction.
std::deque<HandleSlot> g_slots;
SrwLock g_slots_lock;

std::deque<HandleSlot>& slots() {
  return g_slots;
}

HandleSlot* find_slot(const char* key) {
  for (HandleSlot& slot : slots()) {
    if (same_key(slot.record.key, key)) return &slot;
  }
  return nullptr;
}

void copy_text(char* target, std::size_t size, const char* text) {
  std::snprintf(target, size, "%s", text != nullptr ? text : "");
}

}  // namespace

EntryHandle handle_for(const char* key) {
  LockGuard lock(g_slots_lock);
  if (HandleSlot* slot = find_slot(key)) return &slot->record;
  HandleSlot& slot = slots().emplace_back();
  std::memset(&slot, 0, sizeof slot);
  copy_text(slot.record.key, sizeof slot.record.key, key);
  return &slot.record;
}

EntryHandle find_handle(const char* key) {
  LockGuard lock(g_slots_lock);
  HandleSlot* slot = find_slot(key);
  return slot != nullptr ? &slot->record : nullptr;
}

void set_handle_state(EntryHandle handle, const char* driver, int state) {
  LockGuard lock(g_slots_lock);
  HandleSlot* slot = reinterpret_cast<HandleSlot*>(handle);
  slot->record.active = state != 0 ? 1 : 0;
  if (bounded_length(driver, sizeof slot->driver - 1) >= 0) {
    copy_text(slot->driver, sizeof slot->driver, driver);
  } else if (driver == nullptr) {
    slot->driver[0] = '\0';
  }
}

std::string handle_driver(const char* key) {
  LockGuard lock(g_slots_lock);
  HandleSlot* slot = find_slot(key);
  return slot != nullptr ? std::string(slot->driver) : std::string();
}

void retire_handle(const char* key) {
  LockGuard lock(g_slots_lock);
  if (HandleSlot* slot = find_slot(key)) {
    slot->record.active = 0;
    slot->driver[0] = '\0';
  }
}

}  // namespace tarnex
