#pragma once
// Another X client beside the program under test: it tries the keyboard,
// holds it, or runs a small notification area (XEmbed) of its own.
namespace pavo::test {

// Whether another program could take the keyboard now.
bool keyboardFree();

// Holds the keyboard until it goes.
class KeyboardHolder {
 public:
  KeyboardHolder();
  ~KeyboardHolder();
  bool held() const { return held_; }

 private:
  void* display_ = nullptr;
  bool held_ = false;
};

// Owns the tray selection and takes each icon into a window of its own at
// (kX, kY), kSize pixels square.
class TrayHost {
 public:
  static constexpr int kX = 1000, kY = 10, kSize = 24;
  TrayHost();
  ~TrayHost();
  // Handles the dock requests that came; returns the icons taken so far.
  int serve();

 private:
  void* display_ = nullptr;
  unsigned long manager_ = 0;
  int docked_ = 0;
};

}  // namespace pavo::test
