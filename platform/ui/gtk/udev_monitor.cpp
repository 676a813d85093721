// The device monitor: libudev's events of the hidraw and usb subsystems,
// read in the main loop. The events of one plug or unplug come in a burst
// (the USB device, its interfaces, the HID and hidraw nodes); each burst
// becomes one notice, a removal when it held one.
#include <glib-unix.h>
#include <glib.h>
#include <libudev.h>

#include <cstring>

#include "platform/ui/device_notice.h"
#include "platform/ui/gtk/gtk_desktop_internal.h"

namespace pavo::ui::gtk {
namespace {

constexpr guint kBurstMs = 250;

class UdevMonitor {
 public:
  bool start() {
    udev_ = udev_new();
    if (udev_ == nullptr) return false;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ == nullptr) return false;
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr);
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", "usb_device");
    if (udev_monitor_enable_receiving(monitor_) < 0) return false;
    int fd = udev_monitor_get_fd(monitor_);
    if (fd < 0) return false;
    source_ = g_unix_fd_add(fd, G_IO_IN, &UdevMonitor::onReadable, this);
    return source_ != 0;
  }

 private:
  static gboolean onReadable(gint, GIOCondition, gpointer data) {
    auto* self = static_cast<UdevMonitor*>(data);
    // The monitor's socket does not block: take all that is there.
    while (udev_device* d = udev_monitor_receive_device(self->monitor_)) {
      const char* action = udev_device_get_action(d);
      if (action != nullptr && std::strcmp(action, "add") == 0) self->arrival_ = true;
      if (action != nullptr && std::strcmp(action, "remove") == 0) self->removal_ = true;
      udev_device_unref(d);
    }
    if ((self->arrival_ || self->removal_) && self->flush_ == 0) {
      self->flush_ = g_timeout_add(kBurstMs, &UdevMonitor::onFlush, self);
    }
    return G_SOURCE_CONTINUE;
  }

  static gboolean onFlush(gpointer data) {
    auto* self = static_cast<UdevMonitor*>(data);
    self->flush_ = 0;
    bool arrival = !self->removal_;
    self->arrival_ = self->removal_ = false;
    BroadcastDeviceChange(arrival);
    return G_SOURCE_REMOVE;
  }

  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  guint source_ = 0;
  guint flush_ = 0;
  bool arrival_ = false;
  bool removal_ = false;
};

}  // namespace

void installDeviceMonitor() {
  static auto* monitor = new UdevMonitor;
  static bool started = monitor->start();
  (void)started;  // without udev there are only the simulated keyboard's notices
}

}  // namespace pavo::ui::gtk
