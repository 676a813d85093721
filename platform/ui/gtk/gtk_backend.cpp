// The GTK backend: top-level and child windows, their shapes, input events
// and the main loop.
#include "platform/ui/gtk/gtk_backend.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <cairo.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/ui/gtk/gtk_desktop.h"
#include "platform/ui/gtk/gtk_internal.h"

namespace pavo::ui::gtk {

// For start-up measurements: with PAVO_FIRST_DRAW_FD=<n>, one line goes to
// descriptor n when a top-level window is first drawn on the screen.
void sendDrawnLine(const char* fdText) {
  // Only text that starts with a digit goes on, so an unset variable (null) or any other text
  // returns before any system call is made.
  if (fdText == nullptr || *fdText < '0' || *fdText > '9') return;
  char* end = nullptr;
  // errno is cleared so that an ERANGE from strtol can be told apart from a value left over from
  // earlier calls.
  errno = 0;
  const long n = std::strtol(fdText, &end, 10);
  // The whole text must be the number, in range and at least 3, so descriptors 0 to 2 are never
  // written: "12x" stops at 'x' and returns, and "2" is below the limit.
  if (*end != 0 || errno != 0 || n < 3 || n > INT_MAX) return;
  // Only a pipe the measuring program handed over: never a standard stream,
  // the display's socket or a file that happens to have that number.
  const int fd = static_cast<int>(n);
  struct stat st {};
  // fstat fails on a closed descriptor, and S_ISFIFO admits only pipes, so a socket or regular
  // file with that number is left alone.
  if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
  // Neither wait on a full pipe nor write to one whose reader is gone.
  pollfd p{fd, POLLOUT, 0};
  // With a zero timeout poll returns at once. revents must be exactly POLLOUT, so a POLLERR or
  // POLLHUP (reader gone) reported with it also ends the call without writing.
  if (poll(&p, 1, 0) != 1 || p.revents != POLLOUT) return;
  // A reader leaving meanwhile gives EPIPE here, never the signal.
  sigset_t pipeSignal, previous, pending;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  // SIGPIPE is blocked on this thread only, with the old mask kept. A broken pipe during the write
  // then leaves the signal pending instead of ending the process.
  if (pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous) != 0) return;
  sigpending(&pending);
  // This records whether a SIGPIPE was pending before the write. Only one raised by this write is
  // taken away below, and an earlier one stays for its own handling.
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  // On EPIPE, the zero-timeout sigtimedwait removes the signal this write raised, so it does not
  // fire once the mask is restored. Any other failure of the write is ignored.
  if (write(fd, "drawn\n", 6) < 0 && errno == EPIPE && !wasPending) {
    const timespec now{0, 0};
    sigtimedwait(&pipeSignal, nullptr, &now);
  }
  // Restores the thread's mask as it was before the block.
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void reportFirstDraw() {
  // The static flag makes the line go out at most once per process, however many windows draw.
  static bool done = false;
  if (done) return;
  done = true;
  // The variable is read on the first call only. If it is unset or unusable then, no later draw
  // sends anything.
  sendDrawnLine(std::getenv("PAVO_FIRST_DRAW_FD"));
}

// Maps a GDK key value to the code the layer expects. Keys without a mapping give 0, which onKey
// passes on to GTK.
UINT keyToVk(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return VK_RETURN;
    case GDK_KEY_Escape:
      return VK_ESCAPE;
    case GDK_KEY_Tab:
      return 0x09;
    case GDK_KEY_BackSpace:
      return 0x08;
    case GDK_KEY_Left:
      return 0x25;
    case GDK_KEY_Up:
      return 0x26;
    case GDK_KEY_Right:
      return 0x27;
    case GDK_KEY_Down:
      return 0x28;
    default:
      break;
  }
  // Letters are folded to upper case, so 'q' and 'Q' both give 'Q'. Digits pass through as they
  // are, and anything else (function keys, punctuation) gives 0.
  guint upper = gdk_keyval_to_upper(keyval);
  if ((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9')) return upper;
  return 0;
}

// A top-level gets an undecorated GtkWindow holding a GtkFixed with a drawing area at (0, 0), into
// which onDraw paints the presented picture. The window is registered in windows_ under its HWND
// last.
void GtkBackend::createWindow(Window& w) {
  if (w.IsChild()) {
    createChild(w);
    return;
  }
  auto n = std::make_unique<NativeWindow>();
  n->hwnd = w.GetSafeHwnd();
  n->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* gw = GTK_WINDOW(n->window);
  gtk_window_set_decorated(gw, FALSE);
  // The program file's name, as the task bar lists programs.
  gtk_window_set_title(gw, g_get_prgname() != nullptr ? g_get_prgname() : toUtf8(AppName()).c_str());
  gtk_widget_set_app_paintable(n->window, TRUE);
  // The window is made transient only when the owner already has a native top-level. An unknown
  // owner, or one that is a child, is ignored.
  if (Window* owner = w.GetOwner()) {
    NativeWindow* o = find(owner->GetSafeHwnd());
    if (o != nullptr && o->window != nullptr) gtk_window_set_transient_for(gw, GTK_WINDOW(o->window));
  }
  n->fixed = gtk_fixed_new();
  n->area = gtk_drawing_area_new();
  gtk_fixed_put(GTK_FIXED(n->fixed), n->area, 0, 0);
  gtk_container_add(GTK_CONTAINER(n->window), n->fixed);
  gtk_widget_add_events(n->window, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                       GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                       GDK_STRUCTURE_MASK);
  gtk_widget_add_events(n->area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                     GDK_LEAVE_NOTIFY_MASK);
  // The HWND itself is the signal user data. Handlers turn it back with handleOf and look it up
  // again, so none of them holds a pointer to the NativeWindow, which destroyWindow frees.
  gpointer key = reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(n->hwnd));
  connectPointer(n->window, key);
  g_signal_connect(n->window, "key-press-event", G_CALLBACK(onKey), key);
  g_signal_connect(n->window, "key-release-event", G_CALLBACK(onKey), key);
  g_signal_connect(n->window, "configure-event", G_CALLBACK(onConfigure), key);
  g_signal_connect(n->window, "delete-event", G_CALLBACK(onDelete), key);
  g_signal_connect(n->area, "draw", G_CALLBACK(onDraw), key);
  // Shows the contents only: the top-level stays hidden until showWindow.
  gtk_widget_show_all(n->fixed);
  windows_[n->hwnd] = std::move(n);
}

// Press and release share onButton, which tells them apart by event type.
void GtkBackend::connectPointer(GtkWidget* widget, gpointer key) {
  g_signal_connect(widget, "button-press-event", G_CALLBACK(onButton), key);
  g_signal_connect(widget, "button-release-event", G_CALLBACK(onButton), key);
  g_signal_connect(widget, "motion-notify-event", G_CALLBACK(onMotion), key);
  g_signal_connect(widget, "leave-notify-event", G_CALLBACK(onLeave), key);
}

// A child is a drawing area in its parent's layout, with its own events.
void GtkBackend::createChild(Window& w) {
  // A child whose parent is absent or has no native window gets nothing and is not registered, so
  // later calls for its handle return early through find.
  NativeWindow* parent = find(w.GetParent() != nullptr ? w.GetParent()->GetSafeHwnd() : 0);
  if (parent == nullptr) return;
  auto n = std::make_unique<NativeWindow>();
  n->hwnd = w.GetSafeHwnd();
  // The child shares its parent's GtkFixed and leaves window null, which is how the other methods
  // tell children from top-levels.
  n->fixed = parent->fixed;
  n->area = gtk_drawing_area_new();
  // Sinking the floating reference gives the backend its own reference. The area then survives
  // removal from the container until destroyWindow unrefs it.
  g_object_ref_sink(n->area);
  gtk_widget_add_events(n->area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                     GDK_LEAVE_NOTIFY_MASK);
  gpointer key = reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(n->hwnd));
  connectPointer(n->area, key);
  g_signal_connect(n->area, "draw", G_CALLBACK(onDraw), key);
  gtk_fixed_put(GTK_FIXED(n->fixed), n->area, 0, 0);
  windows_[n->hwnd] = std::move(n);
}

void GtkBackend::destroyWindow(HWND hwnd) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  // The entry leaves the map before any widget is destroyed, so handlers that run during the
  // destruction cannot find it.
  std::unique_ptr<NativeWindow> n = std::move(it->second);
  windows_.erase(it);
  if (n->window != nullptr) {
    gtk_widget_destroy(n->window);
  } else {
    // A child may already be out of its container, for example when its parent's window was
    // destroyed first. So it is removed only while it still has a parent.
    if (gtk_widget_get_parent(n->area) != nullptr) gtk_container_remove(GTK_CONTAINER(n->fixed), n->area);
    g_object_unref(n->area);
  }
}

void GtkBackend::setWindowRect(HWND hwnd, const Rect& r) {
  NativeWindow* n = find(hwnd);
  if (n == nullptr) return;
  if (n->window == nullptr) {
    gtk_fixed_move(GTK_FIXED(n->fixed), n->area, r.left, r.top);
    // Sizes are clamped to at least 1: Rect{10, 10, 10, 40} requests 1 x 30.
    gtk_widget_set_size_request(n->area, std::max(r.Width(), 1), std::max(r.Height(), 1));
    return;
  }
  gtk_widget_set_size_request(n->area, std::max(r.Width(), 1), std::max(r.Height(), 1));
  gtk_window_move(GTK_WINDOW(n->window), r.left, r.top);
  gtk_window_resize(GTK_WINDOW(n->window), std::max(r.Width(), 1), std::max(r.Height(), 1));
}

void GtkBackend::showWindow(HWND hwnd, bool visible) {
  NativeWindow* n = find(hwnd);
  if (n == nullptr) return;
  if (n->window == nullptr) {
    setChildVisible(n->area, visible);
    return;
  }
  if (visible) {
    Window* w = FromHandle(hwnd);
    gtk_widget_show(n->window);
    gtk_window_present(GTK_WINDOW(n->window));
    // After the window is presented, it is moved again to the layer's rectangle, because the
    // window manager may place a newly mapped window elsewhere.
    if (w != nullptr) gtk_window_move(GTK_WINDOW(n->window), w->GetWindowRect().left, w->GetWindowRect().top);
  } else {
    gtk_widget_hide(n->window);
  }
}

Bitmap GtkBackend::createPicture(HWND hwnd, int width, int height, COLORREF fill) {
  NativeWindow* n = find(hwnd);
  // Until the widget is realized there is no GdkWindow, and sizes outside 1..32767 also skip the
  // shared image. Either case gets an ordinary image surface.
  GdkWindow* gw = n != nullptr ? gtk_widget_get_window(n->area) : nullptr;
  if (gw != nullptr && width > 0 && height > 0 && width <= 32767 && height <= 32767) {
    // An image the X server reads from shared memory: drawing it on the
    // window needs no copy into an upload buffer. Cairo waits for the server
    // to have read it before anything draws into it again.
    Bitmap shared = Bitmap::adopt(gdk_window_create_similar_image_surface(gw, CAIRO_FORMAT_ARGB32, width, height, 1), fill);
    // adopt gives an empty bitmap when no surface was made, and then the plain image below is
    // used.
    if (shared.valid()) return shared;
  }
  return Bitmap::create(width, height, fill);
}

void GtkBackend::present(HWND hwnd, const Bitmap& picture, const std::vector<Rect>* shape, const Rect& changed) {
  NativeWindow* n = find(hwnd);
  if (n == nullptr) return;
  // The picture is kept for onDraw. An empty changed rectangle stores it without queuing any
  // redraw.
  n->picture = picture;
  auto redraw = [&] {
    if (changed.IsEmpty()) return;
    gtk_widget_queue_draw_area(n->area, changed.left, changed.top, changed.Width(), changed.Height());
  };
  if (n->window == nullptr) {
    redraw();
    return;
  }
  // The shape is set again only when shaped-ness changes or the rectangle lists differ element by
  // element. Repeated presents with the same shape send nothing to the server.
  bool reshaped = (shape != nullptr) != n->shaped || (shape != nullptr && *shape != n->shape);
  if (reshaped) {
    if (shape != nullptr) {
      std::vector<cairo_rectangle_int_t> rects;
      rects.reserve(shape->size());
      // Converts to x, y, width, height: Rect{2, 3, 10, 5} becomes {2, 3, 8, 2}.
      for (const Rect& r : *shape) rects.push_back({r.left, r.top, r.Width(), r.Height()});
      cairo_region_t* region = cairo_region_create_rectangles(rects.data(), static_cast<int>(rects.size()));
      gtk_widget_shape_combine_region(n->window, region);
      // The same region limits input, so clicks on key-coloured parts reach whatever lies below.
      gtk_widget_input_shape_combine_region(n->window, region);
      cairo_region_destroy(region);
      n->shape = *shape;
    } else {
      // A null region clears both shapes, so the whole window rectangle is visible and clickable
      // again.
      gtk_widget_shape_combine_region(n->window, nullptr);
      gtk_widget_input_shape_combine_region(n->window, nullptr);
      n->shape.clear();
    }
    n->shaped = shape != nullptr;
  }
  redraw();
}

void GtkBackend::beginMoveDrag(HWND hwnd, Point screen) {
  if (NativeWindow* n = find(hwnd); n != nullptr && n->window != nullptr) {
    // Uses the button and timestamp that onButton recorded from the last button event.
    gtk_window_begin_move_drag(GTK_WINDOW(n->window), static_cast<gint>(lastButton_), screen.x, screen.y,
                               lastTime_);
  }
}

void GtkBackend::beginResizeDrag(HWND hwnd, int hitCode, Point screen) {
  NativeWindow* n = find(hwnd);
  if (n == nullptr || n->window == nullptr) return;
  // Only the right and bottom edges are told apart. Any other hit code resizes from the south-east
  // corner.
  GdkWindowEdge edge = hitCode == HTRIGHT    ? GDK_WINDOW_EDGE_EAST
                       : hitCode == HTBOTTOM ? GDK_WINDOW_EDGE_SOUTH
                                             : GDK_WINDOW_EDGE_SOUTH_EAST;
  gtk_window_begin_resize_drag(GTK_WINDOW(n->window), edge, static_cast<gint>(lastButton_), screen.x, screen.y,
                               lastTime_);
}

Size GtkBackend::screenSize() {
  GdkDisplay* d = gdk_display_get_default();
  // Falls back to a fixed size when there is no display. It prefers the primary monitor, else the
  // first one.
  if (d == nullptr) return {1920, 1080};
  GdkMonitor* m = gdk_display_get_primary_monitor(d);
  if (m == nullptr && gdk_display_get_n_monitors(d) > 0) m = gdk_display_get_monitor(d, 0);
  if (m == nullptr) return {1920, 1080};
  GdkRectangle g;
  gdk_monitor_get_geometry(m, &g);
  return {g.width, g.height};
}

void GtkBackend::wait(int timeoutMs) {
  if (timeoutMs == 0) {
    // A zero timeout dispatches what is ready without blocking, for at most 100 iterations, so a
    // steady stream of ready sources cannot hold the caller.
    for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    return;
  }
  guint source = 0;
  bool fired = false;
  if (timeoutMs > 0) {
    // A positive timeout adds a one-shot source that only sets fired, which gives the blocking
    // iteration something to wake for. A negative timeout waits for any event.
    source = g_timeout_add(
        static_cast<guint>(timeoutMs),
        [](gpointer flag) -> gboolean {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &fired);
  }
  g_main_context_iteration(nullptr, TRUE);
  // If something else woke the loop first, the timer is removed, so it never later writes to
  // fired, a local that is gone by then.
  if (source != 0 && !fired) g_source_remove(source);
}

// Lets another thread end a blocking iteration in wait.
void GtkBackend::wake() { g_main_context_wakeup(nullptr); }

// The middle button and all other modifiers are dropped.
UINT GtkBackend::flagsOf(guint state) {
  UINT f = 0;
  if (state & GDK_BUTTON1_MASK) f |= MK_LBUTTON;
  if (state & GDK_BUTTON3_MASK) f |= MK_RBUTTON;
  if (state & GDK_SHIFT_MASK) f |= MK_SHIFT;
  if (state & GDK_CONTROL_MASK) f |= MK_CONTROL;
  return f;
}

gboolean GtkBackend::onButton(GtkWidget*, GdkEventButton* e, gpointer key) {
  // The layer makes double clicks itself.
  if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;
  // Only plain presses and releases reach this point. GDK's double- and triple-press events are
  // swallowed above, so the layer sees each press once.
  bool down = e->type == GDK_BUTTON_PRESS;
  GtkBackend& b = self();
  // Recorded for every button before the filter below, the middle one included, so a drag started
  // next uses this event's button and time.
  b.lastTime_ = e->time;
  b.lastButton_ = e->button;
  MouseInput input;
  if (e->button == 1) {
    input = down ? MouseInput::LeftDown : MouseInput::LeftUp;
  } else if (e->button == 3) {
    input = down ? MouseInput::RightDown : MouseInput::RightUp;
  } else {
    return TRUE;
  }
  // Coordinates are truncated from doubles: x and y are relative to the widget, x_root and y_root
  // to the screen.
  DeliverMouse(handleOf(key), input, {static_cast<int>(e->x), static_cast<int>(e->y)},
               {static_cast<int>(e->x_root), static_cast<int>(e->y_root)}, flagsOf(e->state));
  return TRUE;
}

gboolean GtkBackend::onMotion(GtkWidget*, GdkEventMotion* e, gpointer key) {
  DeliverMouse(handleOf(key), MouseInput::Move, {static_cast<int>(e->x), static_cast<int>(e->y)},
               {static_cast<int>(e->x_root), static_cast<int>(e->y_root)}, flagsOf(e->state));
  return TRUE;
}

gboolean GtkBackend::onLeave(GtkWidget*, GdkEventCrossing* e, gpointer key) {
  // The end of a grab repeats a leave that came during it; the held button
  // goes with the leave, so the layer keeps it until the release.
  bool ungrab = e->mode == GDK_CROSSING_UNGRAB || e->mode == GDK_CROSSING_GTK_UNGRAB;
  // Moving into an inferior window is not a leave of the area.
  if (e->detail != GDK_NOTIFY_INFERIOR && !ungrab) {
    DeliverMouse(handleOf(key), MouseInput::Leave, {static_cast<int>(e->x), static_cast<int>(e->y)},
                 {static_cast<int>(e->x_root), static_cast<int>(e->y_root)}, flagsOf(e->state));
  }
  // Returning FALSE lets other handlers see the event as well.
  return FALSE;
}

gboolean GtkBackend::onKey(GtkWidget* widget, GdkEventKey* e, gpointer key) {
  noteGdkKey(e);
  // A key for one of our single-line edits goes on to it (it asks the owner first).
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
  // Returning FALSE lets GTK deliver the key to the focused edit.
  if (focus != nullptr && g_object_get_data(G_OBJECT(focus), "pavo-line-edit") != nullptr) return FALSE;
  UINT vk = keyToVk(e->keyval);
  if (vk == 0) return FALSE;
  // The layer's answer decides the result: TRUE stops GTK's own handling of the key.
  return DeliverKey(handleOf(key), vk, e->type == GDK_KEY_PRESS) ? TRUE : FALSE;
}

gboolean GtkBackend::onConfigure(GtkWidget*, GdkEventConfigure* e, gpointer key) {
  // Position and size become edges: x = 100, y = 50 with 300 x 200 gives {100, 50, 400, 250}.
  // FALSE keeps GTK's own configure handling running.
  NotifyWindowRect(handleOf(key), {e->x, e->y, e->x + e->width, e->y + e->height});
  return FALSE;
}

gboolean GtkBackend::onDelete(GtkWidget*, GdkEvent*, gpointer key) {
  // TRUE stops GTK from destroying the window, so closing goes through WM_CLOSE and the layer
  // decides.
  if (Window* w = FromHandle(handleOf(key))) w->SendMessage(WM_CLOSE);
  return TRUE;
}

gboolean GtkBackend::onDraw(GtkWidget*, cairo_t* cr, gpointer key) {
  NativeWindow* n = self().find(handleOf(key));
  if (n == nullptr || !n->picture.valid()) {
    // A window without a picture yet is painted black.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    return TRUE;
  }
  // SOURCE replaces pixels, alpha included, instead of blending over what is already there.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // For a deferred picture, surface() may make its pixels at this point.
  cairo_set_source_surface(cr, n->picture.surface(), 0, 0);
  cairo_paint(cr);
  // Only top-levels count as a first draw.
  if (n->window != nullptr) reportFirstDraw();
  return TRUE;
}

bool init(int* argc, char*** argv) {
  // Shapes, positions and grabs need X11.
  const char* chosen = std::getenv("GDK_BACKEND");
  // A non-empty GDK_BACKEND that was set is kept. On a non-X11 display serverShape returns
  // nothing.
  if (chosen == nullptr || *chosen == 0) gdk_set_allowed_backends("x11");
  // Nothing here draws with GL: loading its stack costs start-up time and
  // memory. A user's own setting stays.
  setenv("GDK_GL", "disable", 0);
  if (!gtk_init_check(argc, argv)) return false;
  // Window pixels are screen pixels; the dialogs scale themselves.
  GdkDisplay* display = gdk_display_get_default();
  // The scale is fixed at 1, so one picture pixel is one screen pixel.
  if (display != nullptr && GDK_IS_X11_DISPLAY(display)) gdk_x11_display_set_window_scale(display, 1);
  // The static backend lives for the whole process, so the pointer installBackend keeps stays
  // valid.
  static GtkBackend b;
  installBackend(&b);
  installDesktop();
  return true;
}

std::vector<Rect> serverShape(HWND window, bool input) {
  std::vector<Rect> out;
  auto* b = static_cast<GtkBackend*>(backend());
  if (b == nullptr) return out;
  NativeWindow* n = b->find(window);
  if (n == nullptr || n->window == nullptr) return out;
  GdkWindow* gw = gtk_widget_get_window(n->window);
  if (gw == nullptr || !GDK_IS_X11_WINDOW(gw)) return out;
  Display* dpy = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(gw));
  // XSync first, so shape requests still queued have reached the server before they are read back.
  XSync(dpy, False);
  int count = 0, ordering = 0;
  // Each XRectangle (x, y, width, height) becomes a Rect with edges.
  XRectangle* rects = XShapeGetRectangles(dpy, GDK_WINDOW_XID(gw), input ? ShapeInput : ShapeBounding, &count,
                                          &ordering);
  for (int i = 0; i < count; ++i) {
    out.push_back({rects[i].x, rects[i].y, rects[i].x + rects[i].width, rects[i].y + rects[i].height});
  }
  if (rects != nullptr) XFree(rects);
  return out;
}

bool saveScreenshot(const std::string& path) {
  GdkWindow* root = gdk_get_default_root_window();
  if (root == nullptr) return false;
  // The sync lets queued drawing requests reach the server before the root window is read.
  gdk_display_sync(gdk_window_get_display(root));
  int w = gdk_window_get_width(root), h = gdk_window_get_height(root);
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, w, h);
  if (shot == nullptr) return false;
  bool ok = gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr) != FALSE;
  g_object_unref(shot);
  return ok;
}

int runEmptyWindow(int* argc, char*** argv, int width, int height) {
  // A bare GTK window that does not use the backend. It returns 1 when GTK cannot start and 0 once
  // the window is closed.
  if (!gtk_init_check(argc, argv)) return 1;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  // The unary plus turns the capture-less lambda into a plain function pointer that G_CALLBACK can
  // cast. Returning FALSE lets default drawing continue.
  g_signal_connect(window, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer) -> gboolean {
                     reportFirstDraw();
                     return FALSE;
                   }),
                   nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

}  // namespace pavo::ui::gtk
