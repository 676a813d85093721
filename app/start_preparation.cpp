/*
 * Prepares the main window's background and pressed pictures, and its caption lines, on worker
 * threads while the main thread starts. Start launches a thread that detects the device type,
 * loads the skin module and draws the two pictures, one of them on a second thread. Each picture
 * is published twice through promises: first as drawn, then stretched to the window's size once
 * SetScale supplies the UI scale. The main thread takes them through Prepared, TakePictures and
 * TakeFramed as deferred bitmaps that wait on those futures only when their pixels are read.
 * Finish stops and joins the workers.
 */
#include "app/start_preparation.h"

#include <chrono>
#include <utility>

#include "app/rix_app.h"
#include "app/skin_item.h"
#include "app/skinned_dialog.h"
#include "layout/bitmap_ids.h"
#include "layout/main_window_layout.h"

using namespace pavo::ui;

void CStartPreparation::Start(SkinModule& module, const std::string& folder, std::function<int()> detect,
                              const std::string& language, COLORREF colourKey) {
  // Only one start is allowed until Finish clears started_.
  if (started_) return;
  started_ = true;
  module_ = &module;
  language_ = language;
  colourKey_ = colourKey;
  // Every picture has words: their fonts load meanwhile.
  StartFontLoading();
  std::promise<int> found;
  deviceType_ = found.get_future();
  for (int i = 0; i < 2; ++i) {
    drawn_[i] = pictures_[i].drawn.get_future().share();
    framed_[i] = pictures_[i].framed.get_future().share();
  }
  first_ = std::thread([this, folder, detect = std::move(detect), found = std::move(found)]() mutable {
    // The pause between detection tries waits on changed_, so Finish setting stop_ cuts it short.
    const int type = CRixApp::DetectWithRetries(detect, [this](int ms) {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_; });
    });
    const bool loaded = module_->load(folder);
    const pavo::layout::BitmapIds ids = pavo::layout::mainBitmapIds(type);
    pictures_[0].id = ids.background;
    pictures_[1].id = ids.pressed;
    // From here the module is the main thread's; the workers only read it.
    found.set_value(type);
    // Every promise still gets a value, an empty bitmap, so nothing that waits on them blocks
    // forever.
    if (!loaded) {
      for (Picture& p : pictures_) {
        p.drawn.set_value(Bitmap());
        p.framed.set_value(Bitmap());
      }
      return;
    }
    // The pressed picture is prepared on the second thread while this one prepares the background;
    // captions follow only after a positive scale arrives.
    second_ = std::thread([this] { Prepare(pictures_[1]); });
    Prepare(pictures_[0]);
    const float scale = WaitForScale();
    if (scale > 0) PrepareCaptions(type, scale);
  });
}

void CStartPreparation::PrepareCaptions(int deviceType, float scale) {
  const std::string& lang = language_;
  for (const pavo::layout::ItemSpec& item : pavo::layout::mainWindowItems(deviceType, lang)) {
    if (item.id <= 0 || item.kind != pavo::layout::Kind::Label) continue;
    // The English ones unless the language has its own, as the pictures'.
    const char16_t* caption = lang == LANG_KOREA ? item.korea : lang == LANG_ZH_CN ? item.zhCn : item.enUs;
    if (*caption != 0) PrepareTextLines(item.fontIndex, scale, caption);
  }
}

void CStartPreparation::Prepare(Picture& picture) {
  // The main thread gets a bitmap of its own on the same pixels, so no
  // cairo surface is used on two threads at once.
  const Bitmap own = module_->find(picture.id, language_);
  picture.drawn.set_value(module_->find(picture.id, language_));
  const float scale = WaitForScale();
  const Size sized = ScaledSize(own, scale);
  // No framed picture is made when the picture is empty, when Finish ended the wait, or when the
  // scale leaves the size unchanged; a 400 x 300 picture at 1.5 becomes 600 x 450.
  if (!own.valid() || scale <= 0 || (sized.cx == own.width() && sized.cy == own.height())) {
    picture.framed.set_value(Bitmap());
    return;
  }
  picture.framed.set_value(scaleKeyed(own, colourKey_, sized.cx, sized.cy));
}

float CStartPreparation::WaitForScale() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return stop_ || scale_ > 0; });
  return scale_;
}

void CStartPreparation::SetScale(float scale) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the first positive scale is taken; later calls and non-positive values change nothing.
    if (scale_ > 0 || scale <= 0) return;
    scale_ = scale;
  }
  changed_.notify_all();
}

int CStartPreparation::DeviceType() {
  // Blocks until the worker publishes the type. The result is cached because the future can be
  // read only once.
  if (foundType_ < 0) foundType_ = deviceType_.get();
  return foundType_;
}

bool CStartPreparation::Prepared(int deviceType, const std::string& language) {
  return started_ && handedOut_[0] == nullptr && DeviceType() == deviceType && language == language_;
}

void CStartPreparation::TakePictures(Bitmap& background, Bitmap& pressed) {
  Bitmap* sized[2] = {&background, &pressed};
  for (int i = 0; i < 2; ++i) {
    *sized[i] = Bitmap::deferred(sized[i]->width(), sized[i]->height(), [f = drawn_[i]] { return f.get(); });
    handedOut_[i] = sized[i]->identity();
  }
}

bool CStartPreparation::TakeFramed(const Bitmap& background, const Bitmap& pressed, float scale,
                                   Bitmap& framedBackground, Bitmap& framedPressed) {
  // Works only once, only for the exact bitmaps TakePictures handed out, and only at the scale the
  // workers were given.
  if (framedTaken_ || handedOut_[0] == nullptr || background.identity() != handedOut_[0] ||
      pressed.identity() != handedOut_[1])
    return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (scale != scale_) return false;
  }
  const Bitmap* pictures[2] = {&background, &pressed};
  Bitmap* framed[2] = {&framedBackground, &framedPressed};
  Size sized[2];
  for (int i = 0; i < 2; ++i) {
    sized[i] = ScaledSize(*pictures[i], scale);
    // Where the size is unchanged, the workers set an empty framed picture, so nothing is handed
    // out.
    if (sized[i].cx == pictures[i]->width() && sized[i].cy == pictures[i]->height()) return false;
  }
  for (int i = 0; i < 2; ++i)
    *framed[i] = Bitmap::deferred(sized[i].cx, sized[i].cy, [f = framed_[i]] { return f.get(); });
  framedTaken_ = true;
  return true;
}

void CStartPreparation::Finish() {
  if (!started_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (first_.joinable()) first_.join();
  // first_ is joined first because it is the thread that starts second_.
  if (second_.joinable()) second_.join();
  // Ready for another start; bitmaps given out keep what they wait for.
  started_ = false;
  module_ = nullptr;
  deviceType_ = {};
  foundType_ = -1;
  for (int i = 0; i < 2; ++i) {
    pictures_[i] = Picture();
    drawn_[i] = {};
    framed_[i] = {};
    handedOut_[i] = nullptr;
  }
  framedTaken_ = false;
  stop_ = false;
  scale_ = 0;
}
