/*
 * Defines the value types, packing helpers and numeric constants that the window layer and the
 * dialogs share. COLORREF holds red in the low byte and blue in the third, and RGB and the
 * Get*Value functions pack and unpack it. MAKELPARAM and MAKEWPARAM put two 16-bit halves into a
 * message parameter; LOWORD, HIWORD and the GET_*_LPARAM helpers take them apart. Rect is
 * half-open, and Width, Height, IsEmpty and PtInRect all follow that.
 */
#pragma once
// Basic types, message numbers and constants of the window layer. The numbers
// are the ones the desktop framework the dialogs were written for uses, since
// dialogs post messages by number.
#include <cstdint>

#include "platform/msg/post.h"

namespace pavo::ui {

using LRESULT = std::int64_t;
using UINT_PTR = std::uint64_t;
using INT_PTR = std::int64_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR

// Each channel is masked to 8 bits: RGB(255, 255, 225) is 0x00E1FFFF, and RGB(256, 0, 0) is 0.
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// The top byte of c is ignored.
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Left and top inclusive, right and bottom exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // Empty whenever right <= left or bottom <= top, so a negative width counts as empty.
  bool IsEmpty() const { return right <= left || bottom <= top; }
  // Example: Rect{0, 0, 10, 10} holds (9, 9) but not (10, 0).
  bool PtInRect(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  // Filled with GetTickCount when a message is sent or a timer fires.
  std::uint32_t time = 0;
  Point pt;
};

// The halves are masked to 16 bits, so MAKELPARAM(-1, 2) is 0x0002FFFF, which GET_X_LPARAM reads
// back as -1.
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
constexpr WPARAM MAKEWPARAM(int lo, int hi) {
  return static_cast<WPARAM>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
// The halves come back unsigned: LOWORD of 0xFFFF is 65535, where GET_X_LPARAM gives -1.
constexpr int LOWORD(std::uint64_t v) { return static_cast<int>(v & 0xFFFF); }
constexpr int HIWORD(std::uint64_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
// Signed client coordinates packed in a mouse message's lParam.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<std::int16_t>(l & 0xFFFF); }
// Reads bits 16 to 31, sign-extended like X.
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<std::int16_t>((l >> 16) & 0xFFFF); }

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_DEVICECHANGE = 0x0219;
constexpr UINT WM_MOUSELEAVE = 0x02A3;

// Hit-test codes.
constexpr int HTTRANSPARENT = -1;
constexpr int HTNOWHERE = 0;
// The default answer of Window::OnNcHitTest.
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTRIGHT = 11;
constexpr int HTBOTTOM = 15;
constexpr int HTBOTTOMRIGHT = 17;

// Mouse and key state flags of mouse messages.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;

// Dialog results and command ids.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Message-box styles.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
// type & MB_TYPEMASK picks the buttons, and type & MB_ICONMASK picks the icon.
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;

// Show commands.
constexpr int SW_HIDE = 0;
// Window::ShowWindow shows the window for any command but SW_HIDE.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// Keys the layer itself looks at.
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_ESCAPE = 0x1B;

// Text formats.
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
// DT_LEFT and DT_TOP are 0, the alignment used when no other bit is set.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

}  // namespace pavo::ui
