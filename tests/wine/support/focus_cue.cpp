#include "support/focus_cue.h"

#include <algorithm>

namespace brisel_wine {

namespace {

struct Shown {
  RECT pair = {};  // the field and its arrows, in the picture's coordinates
  LONG width = 0;  // of the picture
  LONG height = 0;
  std::vector<COLORREF> pixels;
  COLORREF at(LONG x, LONG y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

RECT client_rect_of(HWND dialog, int id) {
  RECT rect = {};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The ring's reach: two thirds of the dialog's horizontal base unit (4 pixels at 96 DPI),
// short of the labels left of the fields.
LONG ring_reach(HWND dialog) {
  RECT units = {0, 0, 4, 8};
  MapDialogRect(dialog, &units);
  return std::max<LONG>(3, units.right * 2 / 3);
}

// What the dialog shows around the pair, copied from its window as it is on screen.
Shown shown_around(HWND dialog, int field, int arrows) {
  UpdateWindow(dialog);
  const RECT a = client_rect_of(dialog, field);
  const RECT b = client_rect_of(dialog, arrows);
  const LONG reach = ring_reach(dialog);
  const RECT area = {std::min(a.left, b.left) - reach, std::min(a.top, b.top) - reach,
                     std::max(a.right, b.right) + reach, std::max(a.bottom, b.bottom) + reach};
  Shown shown;
  shown.width = area.right - area.left;
  shown.height = area.bottom - area.top;
  shown.pair = {reach, reach, shown.width - reach, shown.height - reach};
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = shown.width;
  info.bmiHeader.biHeight = -shown.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC window = GetDC(dialog);
  HDC memory = CreateCompatibleDC(window);
  HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, shown.width, shown.height, window, area.left, area.top, SRCCOPY);
  GdiFlush();
  const auto* pixels = static_cast<const DWORD*>(bits);
  for (LONG i = 0; i < shown.width * shown.height; ++i) {
    const DWORD pixel = pixels[i];
    shown.pixels.push_back(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(dialog, window);
  return shown;
}

}  // namespace

std::vector<COLORREF> ring_pixels(HWND dialog, int field, int arrows) {
  const Shown shown = shown_around(dialog, field, arrows);
  std::vector<COLORREF> ring;
  for (LONG y = 0; y < shown.height; ++y) {
    for (LONG x = 0; x < shown.width; ++x) {
      const bool inside = x >= shown.pair.left && x < shown.pair.right && y >= shown.pair.top &&
                          y < shown.pair.bottom;
      if (!inside) ring.push_back(shown.at(x, y));
    }
  }
  return ring;
}

bool framed(HWND dialog, int field, int arrows, COLORREF colour) {
  const Shown shown = shown_around(dialog, field, arrows);
  const RECT& pair = shown.pair;
  auto row_drawn = [&](LONG y) {
    for (LONG x = pair.left; x < pair.right; ++x) {
      if (shown.at(x, y) != colour) return false;
    }
    return true;
  };
  auto column_drawn = [&](LONG x) {
    for (LONG y = pair.top; y < pair.bottom; ++y) {
      if (shown.at(x, y) != colour) return false;
    }
    return true;
  };
  bool above = false, below = false, left = false, right = false;
  for (LONG y = 0; y < pair.top; ++y) above = above || row_drawn(y);
  for (LONG y = pair.bottom; y < shown.height; ++y) below = below || row_drawn(y);
  for (LONG x = 0; x < pair.left; ++x) left = left || column_drawn(x);
  for (LONG x = pair.right; x < shown.width; ++x) right = right || column_drawn(x);
  return above && below && left && right;
}

}  // namespace brisel_wine
