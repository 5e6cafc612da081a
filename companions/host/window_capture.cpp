/*
 * Copies the part of the screen around a set of windows into a memory bitmap, whitens what belongs
 * to none of them and writes the pixels as a BMP file. The bounding rectangle is worked out first,
 * as it fixes the bitmap's size and the origin for later coordinates. The pixels come from the
 * screen and not from the windows, so whatever covers a window is in the picture too.
 */
#include "host/window_capture.h"

#include <cstdio>
#include <cstring>

namespace tessera_host {
namespace {

// Answers false for an empty list, a window that is gone or an area without width or height, so
// the caller can count on a size of at least 1 by 1.
bool union_rectangle(const std::vector<HWND>& windows, RECT& area) {
  bool first = true;
  for (HWND window : windows) {
    RECT rectangle;
    if (!IsWindow(window) || !GetWindowRect(window, &rectangle)) return false;
    // The first rectangle is copied rather than united, because the caller passes area in
    // uninitialized.
    if (first) {
      area = rectangle;
      first = false;
    } else {
      UnionRect(&area, &area, &rectangle);
    }
  }
  return !first && area.right > area.left && area.bottom > area.top;
}

// What lies between the windows (another program, the bare screen) is made white.
void blank_outside(HDC memory, const std::vector<HWND>& windows, const RECT& area) {
  for (HWND window : windows) {
    RECT rectangle;
    GetWindowRect(window, &rectangle);
    // Takes the window out of the clip region, so the fill below cannot touch it. Screen
    // coordinates become bitmap coordinates: a window at left 120 in an area starting at 100 is
    // excluded from 20 on.
    ExcludeClipRect(memory, rectangle.left - area.left, rectangle.top - area.top,
                    rectangle.right - area.left, rectangle.bottom - area.top);
  }
  RECT whole = {0, 0, area.right - area.left, area.bottom - area.top};
  FillRect(memory, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectClipRgn(memory, nullptr);
}

bool write_bmp(const std::string& path, const BITMAPINFOHEADER& header,
               const std::vector<unsigned char>& pixels) {
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;  // "BM"
  // The pixels follow the two headers directly, 14 + 40 = 54 bytes into the file, since 24-bit
  // pictures need no colour table.
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool ok = std::fwrite(&file, sizeof file, 1, out) == 1 &&
            std::fwrite(&header, sizeof header, 1, out) == 1 &&
            std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
  // The file is closed even after a failed write, and the result of closing counts too, because
  // buffered bytes may be written only then.
  return std::fclose(out) == 0 && ok;
}

}  // namespace

bool capture_windows(const std::vector<HWND>& windows, const std::string& path, int& width,
                     int& height) {
  RECT area;
  if (!union_rectangle(windows, area)) return false;
  width = area.right - area.left;
  height = area.bottom - area.top;

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BOOL copied = BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  blank_outside(memory, windows, area);
  // GetDIBits requires that the bitmap is not selected into a device context, so it is taken out
  // before its pixels are read.
  SelectObject(memory, previous);

  BITMAPINFOHEADER header = {};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // bottom-up, as BMP files keep their rows
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3)
  // with its low two bits cleared gives 16.
  std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
  std::vector<unsigned char> pixels(stride * height);
  BITMAPINFO info = {};
  info.bmiHeader = header;
  // A failed screen copy counts as 0 rows, which never equals the height, so no file is written.
  // The drawing objects are still released below.
  int rows =
      copied ? GetDIBits(memory, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS) : 0;
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  header.biSizeImage = static_cast<DWORD>(pixels.size());
  return rows == height && write_bmp(path, header, pixels);
}

}  // namespace tessera_host
