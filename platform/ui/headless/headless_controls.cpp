// The headless backend's single-line edits, tooltips, popup menus, key state
// and pointer.
#include <algorithm>

#include "platform/ui/headless/headless.h"
#include "platform/ui/input_state.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/menu.h"

namespace pavo::ui::headless {

// Keeps tests' view of single-line edits and tooltips, and answers popup menus and key-state
// queries for the headless backend. Each edit or tooltip writes what the layer sets into its own
// state struct, and the backend lists a pointer to it until it is destroyed. A control unregisters
// only while the backend's shared alive flag is still true. focusEdit, blurEdit, type and paste
// only queue timed events. When they come due, deliverToEdit passes them through the LineEdit's
// user hooks, so the owner's key filters and change notices run as for real input. Menus take a
// scripted choice, then the handler's, and each one is recorded.
class HeadlessLineEdit final : public RecordingEdit<NativeLineEdit, LineEditState> {
 public:
  HeadlessLineEdit(HeadlessBackend& owner, HWND parent, LineEdit& edit, const LineEditStyle& style)
      : owner_(owner), alive_(owner.controlsAlive_) {
    // lineEdit() finds this state by the edit's own handle, so it is stored beside the parent.
    state_.edit = edit.GetSafeHwnd();
    state_.parent = parent;
    state_.style = style;
    // The backend keeps only this pointer; the state lives inside this heap object until its
    // destructor takes it out again.
    owner_.lineEdits_.push_back(&state_);
  }
  ~HeadlessLineEdit() override {
    // Once the backend is gone its list no longer exists; the shared flag tells so, and the edit
    // then leaves it alone.
    if (*alive_) std::erase(owner_.lineEdits_, &state_);
  }
  void setFocus(bool focus) override { state_.focused = focus; }
  void setCaretVisible(bool visible) override { state_.caret = visible; }
  LineEditState& state() { return state_; }

 private:
  HeadlessBackend& owner_;
  std::shared_ptr<bool> alive_;
};

class HeadlessToolTip final : public NativeToolTip {
 public:
  HeadlessToolTip(HeadlessBackend& owner, HWND ownerWindow) : owner_(owner), alive_(owner.controlsAlive_) {
    state_.owner = ownerWindow;
    owner_.toolTips_.push_back(&state_);
  }
  ~HeadlessToolTip() override {
    if (*alive_) std::erase(owner_.toolTips_, &state_);
  }
  void show(const std::u16string& text, Point screen, COLORREF textColor, COLORREF background) override {
    state_.shown = true;
    state_.text = text;
    state_.screen = screen;
    state_.textColor = textColor;
    state_.background = background;
    // Every show call counts, even one repeating the same text at the same place.
    ++state_.shows;
  }
  void hide() override {
    state_.shown = false;
    // Clearing the text makes a hidden tooltip read as empty; shows keeps its count.
    state_.text.clear();
  }

 private:
  HeadlessBackend& owner_;
  std::shared_ptr<bool> alive_;
  ToolTipState state_;
};

namespace {

// The key a typed character comes from, 0 for one without its own key.
UINT vkOfChar(char16_t ch) {
  // Lower case maps to its capital's key: u'b' gives 'a'-relative 1, plus 'A', so 'B'.
  if (ch >= u'a' && ch <= u'z') return static_cast<UINT>(ch - u'a' + 'A');
  if ((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')) return static_cast<UINT>(ch);
  if (ch == u' ') return VK_SPACE;
  // Punctuation and other characters get 0 and go in without key events.
  return 0;
}

}  // namespace

std::unique_ptr<NativeLineEdit> HeadlessBackend::createLineEdit(HWND parent, LineEdit& edit,
                                                                const LineEditStyle& style) {
  // A parent that is no longer a window gives nullptr, which makes LineEdit::Create fail.
  if (FromHandle(parent) == nullptr) return nullptr;
  return std::make_unique<HeadlessLineEdit>(*this, parent, edit, style);
}

std::unique_ptr<NativeToolTip> HeadlessBackend::createToolTip(HWND owner) {
  return std::make_unique<HeadlessToolTip>(*this, owner);
}

void HeadlessBackend::focusEdit(HWND edit, std::uint32_t afterMs) {
  // The mouse and key fields are unused here; action alone picks the path in deliverToEdit.
  Event e{edit, false, MouseInput::Move, {}, 0, 0, false};
  e.action = EditAction::Focus;
  events_.emplace(now() + afterMs, e);
}

void HeadlessBackend::blurEdit(HWND edit, std::uint32_t afterMs) {
  Event e{edit, false, MouseInput::Move, {}, 0, 0, false};
  e.action = EditAction::Blur;
  events_.emplace(now() + afterMs, e);
}

void HeadlessBackend::type(HWND edit, const std::u16string& text, std::uint32_t afterMs) {
  // Every character is queued at the same time. A multimap places equal keys after the ones
  // already there, so "ab" arrives as 'a', then 'b'.
  for (char16_t ch : text) {
    Event e{edit, false, MouseInput::Move, {}, 0, 0, false};
    e.action = EditAction::Type;
    e.text = std::u16string(1, ch);
    events_.emplace(now() + afterMs, e);
  }
}

void HeadlessBackend::paste(HWND edit, const std::u16string& text, std::uint32_t afterMs) {
  Event e{edit, false, MouseInput::Move, {}, 0, 0, false};
  e.action = EditAction::Paste;
  e.text = text;
  events_.emplace(now() + afterMs, e);
}

bool HeadlessBackend::deliverToEdit(const Event& e) {
  LineEdit* edit = LineEdit::FromHandle(e.window);
  if (edit == nullptr) return false;
  auto* native = static_cast<HeadlessLineEdit*>(edit->native());
  LineEditState& state = native->state();
  Window* parent = edit->GetParent();
  // An edit takes input only when it is shown and enabled and its parent window exists and is
  // enabled.
  bool usable = state.visible && state.enabled && parent != nullptr && parent->IsWindowEnabled();
  HWND handle = e.window;
  switch (e.action) {
    case EditAction::Focus:
      if (!usable) return false;
      edit->userFocus(true);
      return true;
    case EditAction::Blur:
      // Losing the focus is never refused, not even for a hidden or disabled edit.
      edit->userFocus(false);
      return true;
    case EditAction::Paste:
      if (!usable || !edit->HasFocus() || !edit->accepts(e.text)) return false;
      // Pasting the text the edit already holds sends no change notice.
      if (state.text == e.text) return true;
      state.text = e.text;
      edit->userChanged();
      return true;
    case EditAction::Type: {
      if (!usable || !edit->HasFocus()) return false;
      UINT vk = vkOfChar(e.text[0]);
      // The press goes to the owner's filters first; a taken key (a filter, Enter, Escape, Tab)
      // does not insert its character.
      bool taken = vk != 0 && edit->userKey(vk, true);
      // A filter may have destroyed the edit or its dialog; the input then counts as taken, and
      // the gone edit is not touched.
      if (LineEdit::FromHandle(handle) != edit) return true;
      bool refused = false;
      if (!taken) {
        if (edit->accepts(e.text)) {
          state.text += e.text;
          edit->userChanged();
        } else {
          refused = true;
        }
      }
      // The release goes only to the same edit, and only if it still lives.
      if (vk != 0 && LineEdit::FromHandle(handle) == edit) edit->userKey(vk, false);
      return !refused;
    }
    case EditAction::None:
      break;
  }
  // A plain key.
  if (!usable || !edit->HasFocus()) return false;
  if (edit->userKey(e.vk, e.down)) return true;
  // Backspace removes the last character on its press, unless the edit is read-only or empty;
  // digits-only does not matter here.
  if (e.down && e.vk == VK_BACK && !edit->Style().readOnly && !state.text.empty()) {
    state.text.pop_back();
    edit->userChanged();
  }
  return true;
}

const LineEditState* HeadlessBackend::lineEdit(HWND edit) const {
  for (const LineEditState* s : lineEdits_) {
    if (s->edit == edit) return s;
  }
  return nullptr;
}

// Copies, so the result stays readable after the edits are destroyed.
std::vector<LineEditState> HeadlessBackend::lineEdits(HWND parent) const {
  std::vector<LineEditState> out;
  for (const LineEditState* s : lineEdits_) {
    if (s->parent == parent) out.push_back(*s);
  }
  return out;
}

const ToolTipState* HeadlessBackend::toolTip(HWND owner) const {
  for (const ToolTipState* s : toolTips_) {
    if (s->owner == owner) return s;
  }
  return nullptr;
}

void HeadlessBackend::scriptMenuChoices(std::vector<UINT> choices) {
  menuChoices_.insert(menuChoices_.end(), choices.begin(), choices.end());
}

UINT HeadlessBackend::trackPopupMenu(const std::vector<MenuItem>& items, Point screen, HWND owner) {
  MenuRecord record{owner, screen, items, 0};
  // A scripted choice is used before the handler. For example, choices {5, 0} give 5 to the first
  // menu if it offers 5, and dismiss the second.
  if (!menuChoices_.empty()) {
    record.chosen = menuChoices_.front();
    menuChoices_.erase(menuChoices_.begin());
  } else if (menuHandler_) {
    record.chosen = menuHandler_(record);
  }
  // The user can only choose what the menu offers.
  if (!Menu::HasCommand(items, record.chosen)) record.chosen = 0;
  // Dismissed menus are recorded too, with chosen 0.
  menus_.push_back(record);
  return record.chosen;
}

void HeadlessBackend::setKeyDown(UINT vk, bool down) {
  // insert().second is false when the key is already held, so holding it twice flips its toggle
  // only once.
  if (down && keysDown_.insert(vk).second) noteKeyEvent(vk, true);
  if (!down && keysDown_.erase(vk) > 0) noteKeyEvent(vk, false);
}

bool HeadlessBackend::keyDown(UINT vk) { return keysDown_.count(vk) > 0; }

bool HeadlessBackend::keyToggled(UINT vk) { return keysToggled_.count(vk) > 0; }

void HeadlessBackend::noteKeyEvent(UINT vk, bool down) {
  if (!down) {
    keysNoted_.erase(vk);
    return;
  }
  // Only the first press of a hold counts. Pressing Caps Lock, releasing it and pressing it again
  // turns the toggle on, then off.
  if (!keysNoted_.insert(vk).second) return;  // a repeat
  if (keysToggled_.erase(vk) == 0) keysToggled_.insert(vk);
}

}  // namespace pavo::ui::headless
