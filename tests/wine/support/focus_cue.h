// What a dialog shows around a field and the arrows beside it, read from its pixels on
// screen: whether a focus cue frames the pair, and the pixels of the ring around it.
#pragma once

#include <windows.h>

#include <vector>

namespace brisel_wine {

// The pixels the dialog shows now (after painting what is pending) in the ring around the
// field and its arrows, as far out as the room to their neighbours goes: a few pixels, more
// at a higher DPI.
std::vector<COLORREF> ring_pixels(HWND dialog, int field, int arrows);

// A frame in colour runs all around the field and its arrows, within that ring: a line above
// and one below as wide as the pair, one left and one right as high.
bool framed(HWND dialog, int field, int arrows, COLORREF colour);

}  // namespace brisel_wine
