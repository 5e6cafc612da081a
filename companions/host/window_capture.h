// Pictures of windows as they are on the screen, for the documentation.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tessera_host {

// Saves the smallest rectangle of the screen that holds every given window (frame included,
// white where none of them is) as a 24-bit BMP file. False when a window is gone or the file
// cannot be written; the picture's size in pixels goes to width and height.
bool capture_windows(const std::vector<HWND>& windows, const std::string& path, int& width,
                     int& height);

}  // namespace tessera_host
