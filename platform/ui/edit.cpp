/*
 * Wraps a toolkit edit control while keeping its look and text on this side. Settings made before
 * Create are stored and handed whole to the native control when Create makes it, and later setters
 * update both. The parent lists its edits and is told on Destroy.
 */
#include "platform/ui/edit.h"

namespace pavo::ui {

Edit::~Edit() { Destroy(); }

bool Edit::Create(Window& parent, int id, const EditStyle& style) {
  Backend* b = backend();
  // Fails without a backend, on a dead parent, or when this edit already has a control.
  if (b == nullptr || !parent.IsAlive() || native_ != nullptr) return false;
  native_ = b->createEdit(parent.GetSafeHwnd(), style);
  if (native_ == nullptr) return false;
  parent_ = &parent;
  parent.edits_.push_back(this);
  id_ = id;
  applyTo(*native_, text_);
  return true;
}

void Edit::Destroy() {
  if (parent_ != nullptr) parent_->detachEdit(this);
  parent_ = nullptr;
  native_.reset();
}

void Edit::SetWindowText(const std::u16string& text) {
  text_ = text;
  if (native_) native_->setText(text);
}

// Once created, the text comes from the toolkit control, which holds what the user typed.
std::u16string Edit::GetWindowText() const { return native_ ? native_->text() : text_; }

void Edit::MoveWindow(int x, int y, int width, int height, bool) {
  storeRect(x, y, width, height);
  if (native_) native_->setRect(rect_);
}

void Edit::SetFont(int fontIndex) {
  storeFont(fontIndex);
  if (native_) native_->setFont(font_);
}

void Edit::SetColors(COLORREF text, COLORREF background) {
  storeColors(text, background);
  if (native_) native_->setColors(text, background);
}

void Edit::ShowWindow(int command) {
  visible_ = command != SW_HIDE;
  if (native_) native_->setVisible(visible_);
}

void Edit::EnableWindow(bool enable) {
  enabled_ = enable;
  if (native_) native_->setEnabled(enable);
}

}  // namespace pavo::ui
