// Open and save dialogs: GTK's file chooser (the desktop's own through its
// portal where GTK uses one), run by our own loop so posts and timers go on.
#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "platform/ui/file_dialog.h"
#include "platform/ui/gtk/gtk_desktop_internal.h"
#include "platform/ui/window.h"

namespace pavo::ui::gtk {
namespace {

class GtkFileDialogs final : public FileDialogService {
 public:
  std::optional<std::string> chooseFile(const FileDialogRequest& r) override {
    GtkWindow* parent = toplevelOf(r.owner);
    std::string title = toUtf8(r.title);
    const bool scaled = standardScale() > 1;
    GList* before = scaled ? gtk_window_list_toplevels() : nullptr;
    GtkFileChooserNative* native = gtk_file_chooser_native_new(
        title.c_str(), scaled ? nullptr : parent, r.open ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE,
        nullptr, nullptr);
    if (scaled) {
      // The chooser's own dialog, made with it, goes where the standard
      // windows' scale is (a portal's dialog is another program's).
      GList* after = gtk_window_list_toplevels();
      for (GList* i = after; i != nullptr; i = i->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(i->data) && g_list_find(before, i->data) == nullptr) {
          placeScaled(GTK_WINDOW(i->data), parent);
        }
      }
      g_list_free(after);
      g_list_free(before);
    }
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    // Asked by the layer, for the name with its extension appended.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
    for (const FileFilter& f : r.filters) {
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, toUtf8(f.name).c_str());
      for (const std::u16string& p : f.patterns) {
        // "*.*" names every file, also those without a dot.
        gtk_file_filter_add_pattern(filter, p == u"*.*" ? "*" : toUtf8(p).c_str());
      }
      gtk_file_chooser_add_filter(chooser, filter);
    }
    if (!r.folder.empty()) gtk_file_chooser_set_current_folder(chooser, r.folder.c_str());
    if (!r.fileName.empty()) {
      if (!r.folder.empty()) {
        std::string full = r.folder == "/" ? "/" + r.fileName : r.folder + "/" + r.fileName;
        gtk_file_chooser_set_filename(chooser, full.c_str());
      }
      if (!r.open) {
        gchar* shown = g_filename_display_name(r.fileName.c_str());
        gtk_file_chooser_set_current_name(chooser, shown);
        g_free(shown);
      }
    }

    gint response = 0;
    g_signal_connect(native, "response", G_CALLBACK(+[](GtkNativeDialog*, gint id, gpointer out) {
                       *static_cast<gint*>(out) = id == 0 ? GTK_RESPONSE_CANCEL : id;
                     }),
                     &response);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
    while (response == 0 && !QuitRequested()) PumpMessage(true);
    std::optional<std::string> chosen;
    if (response == GTK_RESPONSE_ACCEPT && !QuitRequested()) {
      // The file system's bytes, as GTK holds file names.
      if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
        chosen = std::string(name);
        g_free(name);
      }
    }
    if (response == 0) gtk_native_dialog_hide(GTK_NATIVE_DIALOG(native));
    g_signal_handlers_disconnect_by_data(native, &response);
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(native));
    g_object_unref(native);
    return chosen;
  }
};

}  // namespace

void installFileDialogs() {
  static auto* service = new GtkFileDialogs;
  setFileDialogService(service);
}

}  // namespace pavo::ui::gtk
