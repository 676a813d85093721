// The desktop's standard windows on the real GTK backend, under Xvfb: the
// key capture's keyboard grab driven by xdotool, the colour and file
// choosers answered as a user would, the notification icon on a small
// XEmbed notification area of the test's own, and the iconify fallback.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "device/hook.h"
#include "platform/keys/capture.h"
#include "platform/msg/post.h"
#include "platform/ui/color_dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/gtk/gtk_backend.h"
#include "platform/ui/gtk/gtk_desktop.h"
#include "platform/ui/tray_icon.h"
#include "platform/ui/window.h"
#include "x_client.h"

using namespace pavo::ui;
using pavo::test::keyboardFree;
using pavo::test::KeyboardHolder;
using pavo::test::TrayHost;

namespace {

using Key = std::pair<WPARAM, LPARAM>;

// Keeps hooked keys and tray notices apart, and counts key-downs that arrive the ordinary way, so
// a test can tell a grabbed key from one that reached a window normally.
class Target : public Window {
 public:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_HOOKED_KEY) hooked.push_back({wParam, lParam});
    if (message == WM_TRAY_NOTIFY) tray.push_back(static_cast<UINT>(lParam));
    return 0;
  }
  void OnKeyDown(UINT, UINT, UINT) override { ++plainKeys; }
  void OnPaint(Canvas& dc) override { dc.FillSolidRect(GetClientRect(), RGB(40, 40, 40)); }
  std::vector<Key> hooked;
  std::vector<UINT> tray;
  int plainKeys = 0;
};

// Polls done, pumping one message at a time without blocking and sleeping 5 ms when nothing was
// pending; done is asked once more after the deadline so a last change still counts.
bool pumpUntil(const std::function<bool()>& done, int ms = 3000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    if (!PumpMessage(false)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

void pumpFor(int ms) {
  // A predicate that is never true makes pumpUntil pump for the whole ms.
  pumpUntil([] { return false; }, ms);
}

// Places a 120 by 80 window and pumps 300 ms so the X server has mapped it before keys or pointer
// moves arrive.
void showAt(Window& w, int x, int y) {
  ASSERT_TRUE(w.Create(nullptr));
  w.MoveWindow(x, y, 120, 80);
  w.ShowWindow(SW_SHOW);
  pumpFor(300);
}

// Runs through the shell; a nonzero exit fails the test and prints the arguments.
void xdotool(const std::string& args) {
  ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
}

// A GTK toplevel of a kind GTK made for us (a chooser), once it is shown.
GtkWidget* findToplevel(GType type) {
  GtkWidget* found = nullptr;
  // The list is new and must be freed, but the widgets in it are not referenced by it; if several
  // match, the last mapped one wins.
  GList* all = gtk_window_list_toplevels();
  for (GList* i = all; i != nullptr; i = i->next) {
    auto* w = static_cast<GtkWidget*>(i->data);
    if (G_TYPE_CHECK_INSTANCE_TYPE(w, type) && gtk_widget_get_mapped(w)) found = w;
  }
  g_list_free(all);
  return found;
}

// Runs act on the first shown toplevel of that type, from the chooser's loop.
void whenShown(GType type, std::function<void(GtkWidget*)> act) {
  struct Job {
    GType type;
    std::function<void(GtkWidget*)> act;
    int tries = 0;
  };
  // The Job is owned by the timeout source and deleted on its last run, whether or not a window
  // was found.
  auto* job = new Job{type, std::move(act)};
  // Checks every 50 ms, giving up after 100 tries, about five seconds. These timeouts only fire
  // inside a running main loop, so whenShown must be called before the blocking DoModal whose
  // chooser it answers.
  g_timeout_add(50, [](gpointer data) -> gboolean {
    auto* j = static_cast<Job*>(data);
    GtkWidget* w = findToplevel(j->type);
    if (w == nullptr && ++j->tries < 100) return G_SOURCE_CONTINUE;
    if (w != nullptr) j->act(w);
    delete j;
    return G_SOURCE_REMOVE;
  }, job);
}

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override { previousSink = pavo::msg::setSink(&PostMessage); }
  void TearDown() override {
    UninstallHook();
    pavo::msg::setSink(previousSink);
  }
  pavo::msg::Sink previousSink = nullptr;
};

TEST_F(Desktop, GrabDeliversTypedKeysByPositionAndNothingElse) {
  Target other, capturing;
  // other covers x 400 to 520 and y 100 to 180, so the pointer moved to (460, 140) lies inside it.
  showAt(other, 400, 100);
  showAt(capturing, 100, 100);
  // Before the capture the other window gets what is typed (the focus
  // follows the pointer on a bare X server).
  xdotool("mousemove 460 140");
  pumpFor(200);
  xdotool("key b");
  // Either window may take the key depending on focus; only the total of one matters.
  ASSERT_TRUE(pumpUntil([&] { return other.plainKeys + capturing.plainKeys == 1; }))
      << other.plainKeys << " " << capturing.plainKeys;

  InstallHook(capturing.GetSafeHwnd());
  ASSERT_EQ(pavo::keys::captureWindow(), capturing.GetSafeHwnd());
  ASSERT_TRUE(gtk::keyboardGrabbed());
  EXPECT_FALSE(keyboardFree());
  xdotool("key a Right KP_Right Control_R Control_L Return");
  // Six typed keys each give a down and an up, plus the extra Left Ctrl pair xdotool adds around
  // Right Ctrl: 6 × 2 + 2 = 14.
  ASSERT_TRUE(pumpUntil([&] { return capturing.hooked.size() >= 14; }));
  // A short further pump catches any event beyond the expected fourteen.
  pumpFor(100);
  // xdotool holds Left Ctrl around the Right Ctrl it types.
  EXPECT_EQ(capturing.hooked,
            (std::vector<Key>{{'A', 0}, {'A' | HOOK_KEY_UP, 0},
                              {39, HOOK_EXTENDED}, {39 | HOOK_KEY_UP, HOOK_EXTENDED},
                              {102, 0}, {102 | HOOK_KEY_UP, 0},
                              {162, 0}, {163, HOOK_EXTENDED}, {162 | HOOK_KEY_UP, 0}, {163 | HOOK_KEY_UP, HOOK_EXTENDED},
                              {162, 0}, {162 | HOOK_KEY_UP, 0},
                              {13, 0}, {13 | HOOK_KEY_UP, 0}}));
  EXPECT_EQ(other.plainKeys + capturing.plainKeys, 1);  // Return reached no window either

  // The capturing window goes: the keyboard is free again.
  capturing.DestroyWindow();
  pumpFor(100);
  EXPECT_EQ(pavo::keys::captureWindow(), 0u);
  EXPECT_FALSE(gtk::keyboardGrabbed());
  // keyboardFree asks from outside this program whether the keyboard can be grabbed.
  EXPECT_TRUE(keyboardFree());
}

// A popup seat grab takes the keyboard away from the capture. Once that grab is released the
// capture must grab again, shown by one typed key arriving as a down and an up.
TEST_F(Desktop, GrabTakenAgainAfterAMenuOfOursTookIt) {
  Target capturing;
  showAt(capturing, 100, 100);
  InstallHook(capturing.GetSafeHwnd());
  ASSERT_TRUE(gtk::keyboardGrabbed());
  // A popup that grabs the keyboard as a menu does.
  GtkWidget* menu = gtk_window_new(GTK_WINDOW_POPUP);
  gtk_window_move(GTK_WINDOW(menu), 300, 300);
  gtk_widget_set_size_request(menu, 50, 50);
  gtk_widget_show(menu);
  pumpFor(200);
  gtk_grab_add(menu);
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  ASSERT_EQ(gdk_seat_grab(seat, gtk_widget_get_window(menu), GDK_SEAT_CAPABILITY_KEYBOARD, FALSE, nullptr, nullptr,
                          nullptr, nullptr),
            GDK_GRAB_SUCCESS);
  ASSERT_TRUE(pumpUntil([] { return !gtk::keyboardGrabbed(); }));
  pumpFor(300);
  EXPECT_FALSE(gtk::keyboardGrabbed());  // not while the menu is open
  gdk_seat_ungrab(seat);
  gtk_grab_remove(menu);
  gtk_widget_destroy(menu);
  ASSERT_TRUE(pumpUntil([] { return gtk::keyboardGrabbed(); }));
  xdotool("key a");
  EXPECT_TRUE(pumpUntil([&] { return capturing.hooked.size() == 2; }));
  UninstallHook();
  pumpFor(50);
  EXPECT_TRUE(keyboardFree());
}

TEST_F(Desktop, GrabHeldByAnotherProgramLeavesTheCaptureEmpty) {
  Target capturing;
  showAt(capturing, 100, 100);
  // Another client holds the keyboard, so InstallHook cannot grab it and leaves no capture window.
  KeyboardHolder other;
  ASSERT_TRUE(other.held());
  InstallHook(capturing.GetSafeHwnd());
  EXPECT_EQ(pavo::keys::captureWindow(), 0u);
  EXPECT_FALSE(gtk::keyboardGrabbed());
}

TEST_F(Desktop, ColourChooserGivesBackAnUnchangedColourExactly) {
  // Five colours, each with and without CC_FULLOPEN; a chooser confirmed without changes must give
  // back exactly the colour it was opened on.
  for (COLORREF c : {RGB(255, 111, 0), RGB(1, 2, 3), RGB(20, 20, 20), RGB(254, 1, 128), RGB(255, 255, 255)}) {
    for (UINT flags : {CC_FULLOPEN | CC_RGBINIT, CC_RGBINIT}) {
      whenShown(GTK_TYPE_COLOR_CHOOSER_DIALOG, [](GtkWidget* w) { gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_OK); });
      CColorDialog dlg(c, flags);
      ASSERT_EQ(dlg.DoModal(), IDOK);
      EXPECT_EQ(dlg.GetColor(), c) << std::hex << c << " flags " << flags;
    }
  }
  whenShown(GTK_TYPE_COLOR_CHOOSER_DIALOG, [](GtkWidget* w) { gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_CANCEL); });
  CColorDialog cancelled(RGB(9, 9, 9), CC_RGBINIT);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

TEST_F(Desktop, FileChooserNameGetsTheExtension) {
  char tmpl[] = "/tmp/pavo_gtk_files_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  // dir is captured by value because the lambda runs later, from the chooser's loop; the name is
  // typed without an extension.
  whenShown(GTK_TYPE_FILE_CHOOSER_DIALOG, [dir](GtkWidget* w) {
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(w), dir.c_str());
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(w), "my keys");
    // Confirmed once the chooser has read the folder.
    g_timeout_add(500, [](gpointer d) -> gboolean {
      gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
      return G_SOURCE_REMOVE;
    }, w);
  });
  CFileDialog save(false, u"pro", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"pro(*.pro)|*.pro|All Files(*.*)|*.*||");
  ASSERT_EQ(save.DoModal(), IDOK);
  // The extension from the dialog's default is appended to the typed name.
  EXPECT_EQ(save.GetPathBytes(), dir + "/my keys.pro");
  whenShown(GTK_TYPE_FILE_CHOOSER_DIALOG, [](GtkWidget* w) { gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_CANCEL); });
  CFileDialog open(true, u"bin", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"bin(*.bin)|*.bin");
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  EXPECT_TRUE(open.GetPathBytes().empty());
  // Removes the temporary directory and the file saved there.
  std::system(("rm -rf '" + dir + "'").c_str());
}

TEST_F(Desktop, TrayIconOnANotificationAreaReportsClicks) {
  TrayHost host;
  Target main;
  showAt(main, 100, 100);
  NotifyIconData icon{main.GetSafeHwnd(), 128, WM_TRAY_NOTIFY, u"Pavo"};
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, icon));
  // serve is called inside the pumping loop so the test's notification area answers the embed
  // request while the icon waits.
  ASSERT_TRUE(pumpUntil([&] {
    host.serve();
    return gtk::trayIconEmbedded(main.GetSafeHwnd(), 128);
  }));
  main.ShowWindow(SW_HIDE);  // hidden to the notification area
  // With a notification area, hiding really hides the window rather than iconifying it.
  EXPECT_FALSE(gtk::iconifiedForTray(main.GetSafeHwnd()));
  EXPECT_FALSE(gtk::nativeWindowShown(main.GetSafeHwnd()));
  pumpFor(300);
  // (kX + 12, kY + 12) lies inside the embedded icon; two clicks 80 ms apart make a double click,
  // then a right click at the same spot.
  xdotool("mousemove " + std::to_string(TrayHost::kX + 12) + " " + std::to_string(TrayHost::kY + 12) +
          " click --repeat 2 --delay 80 1");
  xdotool("click 3");
  EXPECT_TRUE(pumpUntil([&] {
    return std::find(main.tray.begin(), main.tray.end(), WM_RBUTTONUP) != main.tray.end();
  }));
  EXPECT_NE(std::find(main.tray.begin(), main.tray.end(), WM_LBUTTONDBLCLK), main.tray.end());
  EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, icon));
  pumpFor(100);
}

// No TrayHost here, so a hide with an icon iconifies and the window stays shown.
TEST_F(Desktop, WithoutANotificationAreaHidingIconifies) {
  Target main;
  showAt(main, 100, 100);
  NotifyIconData icon{main.GetSafeHwnd(), 128, WM_TRAY_NOTIFY, u"Pavo"};
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, icon));
  main.ShowWindow(SW_HIDE);
  EXPECT_TRUE(gtk::iconifiedForTray(main.GetSafeHwnd()));
  pumpFor(200);
  EXPECT_TRUE(gtk::nativeWindowShown(main.GetSafeHwnd()));  // in the task bar, not gone
  // With the icon gone a hide is a hide again.
  Shell_NotifyIcon(NIM_DELETE, icon);
  main.ShowWindow(SW_SHOW);
  main.ShowWindow(SW_HIDE);
  EXPECT_FALSE(gtk::nativeWindowShown(main.GetSafeHwnd()));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The choosers keep their settings in memory, not in the user's.
  setenv("GSETTINGS_BACKEND", "memory", 1);
  // GTK may take its own options from the arguments; without a display the whole run fails at
  // once.
  if (!pavo::ui::gtk::init(&argc, &argv)) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
