// Opening a file with the desktop's handler for its type.
#include <gtk/gtk.h>

#include "platform/ui/gtk/gtk_desktop_internal.h"
#include "platform/ui/help.h"

namespace pavo::ui::gtk {
namespace {

class GtkShell final : public ShellService {
 public:
  bool openFile(const std::string& path) override {
    // The URI escapes every byte of the path that needs it, so no name can
    // be read as something else.
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    if (uri == nullptr) {
      g_clear_error(&error);
      return false;
    }
    // Fails when no handler is known for the file's type or none starts.
    // Given a parent window GTK launches in the background and tells no
    // failure; on X11 the parent adds nothing else.
    const bool opened = gtk_show_uri_on_window(nullptr, uri, GDK_CURRENT_TIME, &error) != FALSE;
    g_clear_error(&error);
    g_free(uri);
    return opened;
  }
};

}  // namespace

void installShell() {
  static auto* service = new GtkShell;
  setShellService(service);
}

}  // namespace pavo::ui::gtk
