#pragma once
// The part of the start that needs no display, done on worker threads while
// the main thread builds the main window (started once the display is open): the
// keyboard's detection, the skin module's load, then the main window's
// background and pressed pictures (each on a thread of its own) and, once
// the window's scale is known, the two at the window's size and the layouts
// of the window's captions.
//
// Only the main thread calls it. The workers write the module and the
// results they hand over, nothing else of the program; what they made is
// taken by the main thread as bitmaps that wait for them when first used.
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ui/graphics.h"
#include "platform/ui/skin_module.h"

class CStartPreparation {
 public:
  CStartPreparation() = default;
  ~CStartPreparation() { Finish(); }
  CStartPreparation(const CStartPreparation&) = delete;
  CStartPreparation& operator=(const CStartPreparation&) = delete;

  // Starts the workers: detect() with the retries of CRixApp::DetectWithRetries
  // (pauses of real time, cut short by Finish), then module.load(folder),
  // then the pictures of the device type found, with their words in
  // language. The module is the workers' until DeviceType() has returned.
  void Start(pavo::ui::SkinModule& module, const std::string& folder, std::function<int()> detect,
             const std::string& language, pavo::ui::COLORREF colourKey);
  bool Started() const { return started_; }

  // The window's scale; the window-size pictures are made at it (none at 1).
  void SetScale(float scale);

  // Waits for the detection and the module's load: the device type found.
  int DeviceType();

  // Whether the pictures of a device type and language are the prepared
  // ones, not yet taken.
  bool Prepared(int deviceType, const std::string& language);
  // Then puts them in place of the module's bitmaps of the same sizes (as
  // a size check gives them): bitmaps that wait for the workers when first
  // used.
  void TakePictures(pavo::ui::Bitmap& background, pavo::ui::Bitmap& pressed);
  // The window-size forms of the pictures TakePictures gave, at scale;
  // false, the bitmaps left, for other pictures, another scale or scale 1.
  bool TakeFramed(const pavo::ui::Bitmap& background, const pavo::ui::Bitmap& pressed, float scale,
                  pavo::ui::Bitmap& framedBackground, pavo::ui::Bitmap& framedPressed);

  // Cuts the detection's pauses and the wait for the scale short, waits for
  // every worker and makes ready for another start.
  void Finish();

 private:
  struct Picture {
    int id = 0;
    std::promise<pavo::ui::Bitmap> drawn;
    std::promise<pavo::ui::Bitmap> framed;
  };
  void Prepare(Picture& picture);
  // Lays out the captions the main window's first paint measures.
  void PrepareCaptions(int deviceType, float scale);
  // Waits for the scale or the stop; 0 when stopped before it was known.
  float WaitForScale();

  bool started_ = false;
  pavo::ui::SkinModule* module_ = nullptr;
  std::string language_;
  pavo::ui::COLORREF colourKey_ = 0;
  std::future<int> deviceType_;
  int foundType_ = -1;
  Picture pictures_[2];  // background, pressed
  std::shared_future<pavo::ui::Bitmap> drawn_[2];
  std::shared_future<pavo::ui::Bitmap> framed_[2];
  const void* handedOut_[2] = {};
  bool framedTaken_ = false;

  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  float scale_ = 0;  // 0 until known

  std::thread first_;   // detection, load, background
  std::thread second_;  // pressed, started by the first
};
