// Key state and the pointer's position from the X server.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <set>

#include "platform/ui/gtk/gtk_internal.h"
#include "platform/ui/input_state.h"

namespace pavo::ui::gtk {
namespace {

// Toggle states of the keys the program has seen pressed (odd counts).
struct Toggles {
  // Keys held now, as the program saw them; used to tell auto-repeats from new presses.
  std::set<UINT> down;
  // Keys pressed an odd number of times.
  std::set<UINT> toggled;
};

Toggles& toggles() {
  // One shared record, written by noteKeyEvent and read by keyToggled.
  static Toggles t;
  return t;
}

// Only these keys, letters and digits have a keysym; any other key reads as up in keyDown.
KeySym keysymOf(UINT vk) {
  switch (vk) {
    case VK_LSHIFT:
      return XK_Shift_L;
    case VK_RSHIFT:
      return XK_Shift_R;
    case VK_LCONTROL:
      return XK_Control_L;
    case VK_RCONTROL:
      return XK_Control_R;
    case VK_LMENU:
      return XK_Alt_L;
    case VK_RMENU:
      return XK_Alt_R;
    case VK_CAPITAL:
      return XK_Caps_Lock;
    case VK_RETURN:
      return XK_Return;
    case VK_ESCAPE:
      return XK_Escape;
    case VK_TAB:
      return XK_Tab;
    case VK_BACK:
      return XK_BackSpace;
    case VK_SPACE:
      return XK_space;
    default:
      break;
  }
  // Letters map to lower-case keysyms: 'C' gives XK_a + 2, which is XK_c.
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  return NoSymbol;
}

Display* xDisplay() {
  GdkDisplay* d = gdk_display_get_default();
  // Null on a display that is not X11, so keyDown then reports every key as up.
  return d != nullptr && GDK_IS_X11_DISPLAY(d) ? GDK_DISPLAY_XDISPLAY(d) : nullptr;
}

}  // namespace

void noteGdkKey(const GdkEventKey* e) {
  UINT vk = 0;
  // Left and right Shift and Control are told apart here; other keys go through keyToVk, and keys
  // it does not name (0) are not noted.
  switch (e->keyval) {
    case GDK_KEY_Shift_L:
      vk = VK_LSHIFT;
      break;
    case GDK_KEY_Shift_R:
      vk = VK_RSHIFT;
      break;
    case GDK_KEY_Control_L:
      vk = VK_LCONTROL;
      break;
    case GDK_KEY_Control_R:
      vk = VK_RCONTROL;
      break;
    default:
      vk = keyToVk(e->keyval);
  }
  if (vk != 0) NoteKeyEvent(vk, e->type == GDK_KEY_PRESS);
}

bool GtkBackend::keyDown(UINT vk) {
  Display* dpy = xDisplay();
  if (dpy == nullptr) return false;
  if (vk == VK_LBUTTON || vk == VK_RBUTTON) {
    ::Window root, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    if (!XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rx, &ry, &wx, &wy, &mask)) return false;
    // Mouse buttons come from the pointer's mask: Button1 for the left button, Button3 for the
    // right.
    return (mask & (vk == VK_LBUTTON ? Button1Mask : Button3Mask)) != 0;
  }
  KeySym sym = keysymOf(vk);
  if (sym == NoSymbol) return false;
  KeyCode code = XKeysymToKeycode(dpy, sym);
  if (code == 0) return false;
  char keys[32];
  XQueryKeymap(dpy, keys);
  // The keymap is a 256-bit set, one bit per keycode: keycode 38 is byte 4, bit 6.
  return (keys[code / 8] & (1 << (code % 8))) != 0;
}

bool GtkBackend::keyToggled(UINT vk) {
  GdkDisplay* d = gdk_display_get_default();
  GdkKeymap* map = d != nullptr ? gdk_keymap_get_for_display(d) : nullptr;
  // Caps Lock and Num Lock are read from the keymap; any other key from the counted presses.
  if (vk == VK_CAPITAL) return map != nullptr && gdk_keymap_get_caps_lock_state(map);
  if (vk == VK_NUMLOCK) return map != nullptr && gdk_keymap_get_num_lock_state(map);
  return toggles().toggled.count(vk) > 0;
}

void GtkBackend::noteKeyEvent(UINT vk, bool down) {
  Toggles& t = toggles();
  if (!down) {
    t.down.erase(vk);
    return;
  }
  // A second press without a release in between is not counted.
  if (!t.down.insert(vk).second) return;  // an auto-repeat
  // Flips the key's membership: removed if it was there, added if not.
  if (t.toggled.erase(vk) == 0) t.toggled.insert(vk);
}

Point GtkBackend::cursorPos() {
  GdkDisplay* d = gdk_display_get_default();
  GdkSeat* seat = d != nullptr ? gdk_display_get_default_seat(d) : nullptr;
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  // Gives (0, 0) when there is no display, seat or pointer.
  if (pointer == nullptr) return {};
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  return {x, y};
}

}  // namespace pavo::ui::gtk
