/*
 * Opens a second X connection beside the program under test, to probe the keyboard, hold it, or
 * act as the system tray of screen 0. keyboardFree grabs the keyboard and at once releases it.
 * KeyboardHolder grabs it for as long as the object lives. TrayHost claims the tray selection when
 * built, and serve must then be called to dock the icons whose requests have already arrived. Each
 * object opens its own display in its constructor and closes it in its destructor, and closing a
 * connection also ends any grab it holds.
 */
#include "x_client.h"

#include <X11/Xlib.h>

namespace pavo::test {

bool keyboardFree() {
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) return false;
  int status = XGrabKeyboard(x, DefaultRootWindow(x), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  // A successful probe is released at once, so the probe itself leaves the keyboard free.
  if (status == GrabSuccess) XUngrabKeyboard(x, CurrentTime);
  XCloseDisplay(x);
  return status == GrabSuccess;
}

KeyboardHolder::KeyboardHolder() {
  Display* x = XOpenDisplay(nullptr);
  display_ = x;
  if (x == nullptr) return;
  held_ = XGrabKeyboard(x, DefaultRootWindow(x), False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  XSync(x, False);
}

KeyboardHolder::~KeyboardHolder() {
  // No ungrab is needed: closing the connection ends the grab.
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

TrayHost::TrayHost() {
  Display* x = XOpenDisplay(nullptr);
  display_ = x;
  if (x == nullptr) return;
  ::Window root = DefaultRootWindow(x);
  // This 1x1 window is never mapped; it exists only to own the selection and be named in the
  // MANAGER message.
  manager_ = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
  Atom selection = XInternAtom(x, "_NET_SYSTEM_TRAY_S0", False);
  XSetSelectionOwner(x, selection, manager_, CurrentTime);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = root;
  e.xclient.message_type = XInternAtom(x, "MANAGER", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = CurrentTime;
  e.xclient.data.l[1] = static_cast<long>(selection);
  e.xclient.data.l[2] = static_cast<long>(manager_);
  // MANAGER on the root tells waiting icons that a tray now exists; l[0..2] carry time, selection
  // atom and owner window.
  XSendEvent(x, root, False, StructureNotifyMask, &e);
  XSync(x, False);
}

TrayHost::~TrayHost() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

int TrayHost::serve() {
  auto* x = static_cast<Display*>(display_);
  if (x == nullptr) return 0;
  Atom opcode = XInternAtom(x, "_NET_SYSTEM_TRAY_OPCODE", False);
  // Drains only the events already queued; it never blocks waiting for a dock request.
  while (XPending(x) > 0) {
    XEvent e;
    XNextEvent(x, &e);
    // Only opcode 0 (request dock) is handled, and its l[2] names the icon window.
    if (e.type != ClientMessage || e.xclient.message_type != opcode || e.xclient.data.l[1] != 0) continue;
    auto icon = static_cast<::Window>(e.xclient.data.l[2]);
    ::Window socket = XCreateSimpleWindow(x, DefaultRootWindow(x), kX, kY, kSize, kSize, 0, 0, 0);
    XMapWindow(x, socket);
    // As every embedder does: the icon outlives this host.
    XAddToSaveSet(x, icon);
    XReparentWindow(x, icon, socket, 0, 0);
    XResizeWindow(x, icon, kSize, kSize);
    XMapWindow(x, icon);
    ++docked_;
  }
  XSync(x, False);
  // docked_ is never reset, so the result is a running total over all calls.
  return docked_;
}

}  // namespace pavo::test
