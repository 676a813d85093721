// The standard windows on a 3840 x 2160 screen (no scale set by the
// desktop): message boxes fixed in size with their icon and room for their
// title; boxes, choosers and popup menus at scale 2, while a window of ours
// keeps exactly the screen pixels it asks for.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/ui/color_dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/gtk/gtk_backend.h"
#include "platform/ui/gtk/gtk_desktop_internal.h"
#include "platform/ui/menu.h"
#include "platform/ui/messages.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/window.h"
#include "tests/support/xvfb_helpers.h"

// Last: its macros would change names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

using namespace pavo::ui;

namespace {

constexpr Rect kOwner{800, 500, 2000, 1300};
constexpr COLORREF kOwnerColor = RGB(30, 140, 60);

// What the X server holds of a GTK window.
struct Seen {
  int scale = 0;
  int logicalWidth = 0, logicalHeight = 0;
  int width = 0, height = 0;  // screen pixels
  int x = 0, y = 0;
  unsigned long transientFor = 0;
};

Seen look(GtkWidget* w) {
  Seen s;
  GdkWindow* g = gtk_widget_get_window(w);
  if (g == nullptr) return s;
  Display* d = GDK_WINDOW_XDISPLAY(g);
  XSync(d, False);
  XWindowAttributes a;
  if (XGetWindowAttributes(d, GDK_WINDOW_XID(g), &a) == 0) return s;
  ::Window child = 0;
  XTranslateCoordinates(d, GDK_WINDOW_XID(g), a.root, 0, 0, &s.x, &s.y, &child);
  s.scale = gdk_window_get_scale_factor(g);
  s.logicalWidth = gdk_window_get_width(g);
  s.logicalHeight = gdk_window_get_height(g);
  s.width = a.width;
  s.height = a.height;
  ::Window parent = 0;
  if (XGetTransientForHint(d, GDK_WINDOW_XID(g), &parent) != 0) s.transientFor = parent;
  return s;
}

// The shown toplevel for which is(w) holds, or nullptr.
GtkWidget* shownToplevel(const std::function<bool(GtkWidget*)>& is) {
  GtkWidget* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* i = all; i != nullptr; i = i->next) {
    auto* w = static_cast<GtkWidget*>(i->data);
    if (gtk_widget_get_mapped(w) && is(w)) found = w;
  }
  g_list_free(all);
  return found;
}

// Calls act on the first shown toplevel for which is() holds, from within
// the standard window's loop; act ends that window.
void whenShown(std::function<bool(GtkWidget*)> is, std::function<void(GtkWidget*)> act) {
  struct Job {
    std::function<bool(GtkWidget*)> is;
    std::function<void(GtkWidget*)> act;
    int tries = 0;
  };
  g_timeout_add(100, [](gpointer data) -> gboolean {
    auto* j = static_cast<Job*>(data);
    GtkWidget* w = shownToplevel(j->is);
    if (w == nullptr && ++j->tries < 100) return G_SOURCE_CONTINUE;
    if (w != nullptr) {
      // Once its first size has settled.
      gdk_display_sync(gtk_widget_get_display(w));
      j->act(w);
    }
    delete j;
    return G_SOURCE_REMOVE;
  }, new Job{std::move(is), std::move(act)});
}

bool isA(GtkWidget* w, GType type) { return G_TYPE_CHECK_INSTANCE_TYPE(w, type); }

// A plain window of ours, painted in one colour, that runs each check from
// its own modal loop.
class Owner : public Dialog {
 public:
  std::function<void(Owner&)> check;
  bool OnInitDialog() override {
    MoveWindow(kOwner);
    SetTimer(1, 500);
    return true;
  }
  void OnPaint(Canvas& dc) override { dc.FillSolidRect(GetClientRect(), kOwnerColor); }
  void OnTimer(UINT_PTR) override {
    KillTimer(1);
    check(*this);
    EndDialog(IDOK);
  }
  unsigned long xid() {
    GtkWindow* w = gtk::toplevelOf(GetSafeHwnd());
    GdkWindow* g = w != nullptr ? gtk_widget_get_window(GTK_WIDGET(w)) : nullptr;
    return g != nullptr ? GDK_WINDOW_XID(g) : 0;
  }
};

void runOwner(const std::function<void(Owner&)>& check) {
  Owner owner;
  owner.check = check;
  ASSERT_EQ(owner.DoModal(), IDOK);
}

// The extent of the owner's colour on the screen.
Rect ownerOnScreen(const Bitmap& screen) {
  Rect r{screen.width(), screen.height(), 0, 0};
  for (int y = 0; y < screen.height(); y += 1)
    for (int x = 0; x < screen.width(); x += 1) {
      if (screen.colorAt(x, y) != kOwnerColor) continue;
      r.left = std::min(r.left, x);
      r.top = std::min(r.top, y);
      r.right = std::max(r.right, x + 1);
      r.bottom = std::max(r.bottom, y + 1);
    }
  return r;
}

// What the window manager is told of a window: whether its size is fixed,
// and the functions its Motif hints allow (-1: no such hints).
struct Hints {
  bool fixedSize = false;
  long functions = -1;
};

Hints hintsOf(GtkWidget* w) {
  Hints h;
  GdkWindow* g = gtk_widget_get_window(w);
  Display* d = GDK_WINDOW_XDISPLAY(g);
  XSync(d, False);
  XSizeHints size;
  long supplied = 0;
  if (XGetWMNormalHints(d, GDK_WINDOW_XID(g), &size, &supplied) != 0) {
    h.fixedSize = (size.flags & PMinSize) != 0 && (size.flags & PMaxSize) != 0 && size.min_width == size.max_width &&
                  size.min_height == size.max_height;
  }
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  if (XGetWindowProperty(d, GDK_WINDOW_XID(g), motif, 0, 5, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && count >= 2) {
    const auto* fields = reinterpret_cast<const long*>(data);
    if ((fields[0] & 1) != 0) h.functions = fields[1];
  }
  if (data != nullptr) XFree(data);
  return h;
}

TEST(StandardWindows, BoxesAreFixedInSizeShowTheirIconAndLeaveTheirTitleRoom) {
  // The Motif functions.
  constexpr long kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32;
  struct Case {
    UINT type;
    const char* icon;  // nullptr: none
  };
  const Case cases[] = {{MB_OK, nullptr},
                        {MB_OK | MB_ICONEXCLAMATION, "dialog-warning"},
                        {MB_YESNO | MB_ICONQUESTION, "dialog-question"},
                        {MB_OK | MB_ICONERROR, "dialog-error"},
                        {MB_OK | MB_ICONINFORMATION, "dialog-information"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const bool yesNo = (c.type & MB_TYPEMASK) == MB_YESNO;
    runOwner([&](Owner& owner) {
      Hints hints;
      std::string title, icon;
      bool iconShown = false, iconFound = false;
      int width = 0, titleWidth = 0;
      whenShown([](GtkWidget* w) { return isA(w, GTK_TYPE_MESSAGE_DIALOG); },
                [&](GtkWidget* w) {
                  hints = hintsOf(w);
                  title = gtk_window_get_title(GTK_WINDOW(w));
                  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
                  GtkWidget* image = gtk_message_dialog_get_image(GTK_MESSAGE_DIALOG(w));
                  G_GNUC_END_IGNORE_DEPRECATIONS
                  const gchar* name = nullptr;
                  if (GTK_IS_IMAGE(image)) gtk_image_get_icon_name(GTK_IMAGE(image), &name, nullptr);
                  icon = name != nullptr ? name : "";
                  iconShown = image != nullptr && gtk_widget_get_visible(image);
                  iconFound = name != nullptr &&
                              gtk_icon_theme_has_icon(gtk_icon_theme_get_for_screen(gtk_widget_get_screen(w)), name);
                  width = gdk_window_get_width(gtk_widget_get_window(w));
                  PangoLayout* layout = gtk_widget_create_pango_layout(w, title.c_str());
                  pango_layout_get_pixel_size(layout, &titleWidth, nullptr);
                  g_object_unref(layout);
                  gtk::answerMessageBox(yesNo ? IDYES : IDOK);
                });
      // No caption of its own: the program's name.
      owner.MessageBox(u"OK!", u"", c.type);
      EXPECT_EQ(title, "Pavo");
      EXPECT_TRUE(hints.fixedSize);
      ASSERT_GE(hints.functions, 0) << "no Motif hints";
      EXPECT_EQ(hints.functions & (kResize | kMinimize | kMaximize), 0);
      EXPECT_NE(hints.functions & kMove, 0);
      // A question needs its answer: no closing it.
      EXPECT_EQ((hints.functions & kClose) != 0, !yesNo);
      if (c.icon != nullptr) {
        EXPECT_EQ(icon, c.icon);
        EXPECT_TRUE(iconShown);
        EXPECT_TRUE(iconFound) << "the icon theme has no " << c.icon;
      } else {
        EXPECT_EQ(icon, "");
      }
      // Beside the title: a window manager's icon, three buttons and margins.
      EXPECT_GE(width, titleWidth + 100);
    });
  }
}

TEST(StandardWindows, MessageBoxComesAtTwiceItsSizeOverAnUnscaledOwner) {
  runOwner([](Owner& owner) {
    Bitmap screen;
    Seen box;
    Rect reported;
    whenShown([](GtkWidget* w) { return isA(w, GTK_TYPE_MESSAGE_DIALOG); },
              [&](GtkWidget* w) {
                box = look(w);
                reported = gtk::messageBoxRect();
                screen = pavo::testing::grabScreen(std::string(PAVO_ARTIFACT_DIR) + "/message_box_4k.screen.png");
                gtk::answerMessageBox(IDOK);
              });
    owner.MessageBox(u"OK!!", u"Pavo", MB_OK | MB_ICONEXCLAMATION);
    ASSERT_TRUE(screen.valid());
    // The box: scale 2, twice its size at scale 1 in screen pixels.
    EXPECT_EQ(box.scale, 2);
    EXPECT_EQ(box.width, 2 * box.logicalWidth);
    EXPECT_EQ(box.height, 2 * box.logicalHeight);
    EXPECT_GE(box.width, 2 * 99);
    EXPECT_GE(box.height, 2 * 81);
    EXPECT_EQ(reported, (Rect{box.x, box.y, box.x + box.width, box.y + box.height}));
    // Kept above its owner and centred on it.
    EXPECT_EQ(box.transientFor, owner.xid());
    EXPECT_NEAR(box.x + box.width / 2, (kOwner.left + kOwner.right) / 2, 2);
    EXPECT_NEAR(box.y + box.height / 2, (kOwner.top + kOwner.bottom) / 2, 2);
    EXPECT_TRUE(pavo::testing::keepPart(screen, reported, std::string(PAVO_ARTIFACT_DIR) + "/message_box_4k.png"));
    // The owner keeps its screen pixels: where the box leaves it shown, it
    // reaches exactly its rectangle.
    EXPECT_EQ(ownerOnScreen(screen), kOwner);
  });
}

TEST(StandardWindows, ChoosersAndMenusComeAtScaleTwo) {
  struct Case {
    const char* what;
    std::function<bool(GtkWidget*)> is;
    std::function<void(GtkWidget*)> end;
    std::function<void(Owner&)> open;
    bool owned;  // kept above the owner
  };
  const Case cases[] = {
      {"colour chooser", [](GtkWidget* w) { return isA(w, GTK_TYPE_COLOR_CHOOSER_DIALOG); },
       [](GtkWidget* w) { gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_CANCEL); },
       [](Owner&) {
         CColorDialog dlg(RGB(1, 2, 3), CC_RGBINIT);
         dlg.DoModal();
       },
       true},
      // As the backlight dialogs open it: with its editor, another size.
      {"colour chooser with its editor", [](GtkWidget* w) { return isA(w, GTK_TYPE_COLOR_CHOOSER_DIALOG); },
       [](GtkWidget* w) { gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_CANCEL); },
       [](Owner&) {
         CColorDialog dlg(RGB(1, 2, 3), CC_FULLOPEN | CC_RGBINIT);
         dlg.DoModal();
       },
       true},
      {"file chooser", [](GtkWidget* w) { return isA(w, GTK_TYPE_FILE_CHOOSER_DIALOG); },
       [](GtkWidget* w) { gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_CANCEL); },
       [](Owner&) {
         CFileDialog dlg(true, u"bin", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"bin(*.bin)|*.bin");
         dlg.DoModal();
       },
       true},
      {"popup menu", [](GtkWidget* w) { return GTK_IS_MENU(gtk_bin_get_child(GTK_BIN(w))); },
       [](GtkWidget* w) { gtk_menu_shell_cancel(GTK_MENU_SHELL(gtk_bin_get_child(GTK_BIN(w)))); },
       [](Owner& owner) {
         Menu menu;
         menu.CreatePopupMenu();
         menu.AppendMenu(MF_STRING, IDCANCEL, u"Exit");
         menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, kOwner.left + 100, kOwner.top + 100, &owner);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runOwner([&](Owner& owner) {
      Seen seen;
      whenShown(c.is, [&](GtkWidget* w) {
        seen = look(w);
        c.end(w);
      });
      c.open(owner);
      EXPECT_EQ(seen.scale, 2);
      EXPECT_EQ(seen.width, 2 * seen.logicalWidth);
      if (c.owned) {
        EXPECT_EQ(seen.transientFor, owner.xid());
        // Centred on the owner at the size it is shown at (a chooser takes
        // its own size when shown), so the whole of it is on the screen.
        EXPECT_NEAR(seen.x + seen.width / 2, (kOwner.left + kOwner.right) / 2, 2);
        EXPECT_NEAR(seen.y + seen.height / 2, (kOwner.top + kOwner.bottom) / 2, 2);
      } else {
        // At the point asked for, in screen pixels.
        EXPECT_NEAR(seen.x, kOwner.left + 100, 2);
        EXPECT_NEAR(seen.y, kOwner.top + 100, 2);
      }
    });
  }
}

TEST(StandardWindows, ToolTipComesAtScaleTwo) {
  runOwner([](Owner& owner) {
    ToolTip tip;
    ASSERT_TRUE(tip.Create(owner));
    tip.SetDelayTime(TTDT_AUTOMATIC, 1);
    ASSERT_TRUE(tip.AddTool(owner, u"Fn Lock"));
    MSG move{owner.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 100), 0, {}};
    tip.RelayEvent(move);
    GtkWidget* shown = nullptr;
    for (int i = 0; i < 500 && shown == nullptr; ++i) {
      PumpMessage(false);
      g_usleep(1000);
      shown = shownToplevel([](GtkWidget* w) {
        return gtk_window_get_type_hint(GTK_WINDOW(w)) == GDK_WINDOW_TYPE_HINT_TOOLTIP;
      });
    }
    ASSERT_NE(shown, nullptr);
    for (int i = 0; i < 50; ++i) PumpMessage(false);
    const Seen seen = look(shown);
    // Its 12 px text at twice its size, as the boxes' words are.
    GtkWidget* plain = gtk_label_new("Fn Lock");
    PangoLayout* layout = gtk_widget_create_pango_layout(plain, "Fn Lock");
    PangoFontDescription* font = pango_font_description_from_string("12px");
    pango_layout_set_font_description(layout, font);
    int lineWidth = 0, lineHeight = 0;
    pango_layout_get_pixel_size(layout, &lineWidth, &lineHeight);
    pango_font_description_free(font);
    g_object_unref(layout);
    g_object_ref_sink(plain);
    g_object_unref(plain);
    EXPECT_GE(seen.height, 2 * lineHeight);
    EXPECT_GE(seen.width, 2 * lineWidth);
    tip.DestroyWindow();
  });
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The choosers keep their settings in memory, not in the user's.
  setenv("GSETTINGS_BACKEND", "memory", 1);
  std::filesystem::create_directories(PAVO_ARTIFACT_DIR);
  if (!pavo::ui::gtk::init(&argc, &argv)) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
