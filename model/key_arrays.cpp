/*
 * Converts between a key's assignment (mode, HW code and item list) and the flat int array that
 * defines it, and between per-key colours and a flat light table. BuildKeyArray turns item texts
 * into numbers through ItemToHwCode. DecodeKeyArray goes the other way, naming codes with
 * GetHwCodeName and rebuilding the list with a fresh sub-list for each item. The light and
 * press-count helpers skip key index 0.
 */
#include "model/key_arrays.h"

#include <algorithm>

#include "platform/strings/u16.h"

namespace {

// Only the view size is set; every other list field keeps its default.
CKeyList freshList(int sizeOfView) {
  CKeyList list;
  list.SizeOfView = sizeOfView;
  return list;
}

// A read-back list keeps the view of a new list: top row, cursor on it.
void addItem(CKeyList& list, std::u16string text) {
  // Pushes a matching empty sub-list so that items and subLists stay the same length.
  list.items.push_back(std::move(text));
  list.subLists.push_back(freshList(list.SizeOfView));
}

}  // namespace

int ModeOfHwCode(int c) {
  // Codes 157, 158 and 173 are tested first because the function range 135..198 would otherwise
  // claim them. For example, 140 gives function and 157 gives mouse.
  if (c == 157 || c == 158 || c == 173) return KEY_MODE_MOUSE;
  if (c >= 75 && c <= 77) return KEY_MODE_POWER;
  if (c >= 108 && c <= 125) return KEY_MODE_MULTIMEDIA;
  if (c >= 126 && c <= 134) return KEY_MODE_MOUSE;
  if (c >= 135 && c <= 198) return KEY_MODE_FUNCTION;
  return KEY_MODE_SINGLE;
}

void BuildKeyArray(const CKeyboardConfig& names, int mode, int code, const CKeyList& list,
                   std::vector<int>& out) {
  out.clear();
  if (mode <= 0) return;
  const int n = list.Count();
  auto pushItems = [&] {
    for (const auto& item : list.items) out.push_back(names.ItemToHwCode(item));
  };
  switch (mode) {
    case KEY_MODE_COMBO:
      out = {KEY_DEF_NORMAL, n};
      pushItems();
      break;
    case KEY_MODE_MACRO: {
      bool common = list.IsAutoInterval;
      // The header, in order: kind, play mode, cycles (kept only for PLAY_TIMES), the
      // per-event-delay flag (0 when one common delay is used), the common delay, then the event
      // count.
      out = {KEY_DEF_MACRO,
             list.PlayMode,
             list.PlayMode == PLAY_TIMES ? list.Cycles : 0,
             common ? 0 : 1,
             common ? list.Delay : 0,
             common ? n : (n + 1) / 2};
      pushItems();
      // Events alternate with delays; a last event gets delay 0.
      if (!common && n % 2 == 1) out.push_back(0);
      break;
    }
    case KEY_MODE_EMULATION:
      out = {KEY_DEF_CONTINUOUS, list.Delay, n};
      pushItems();
      break;
    default:
      // A left double click is stored as two left clicks, and DecodeKeyArray turns exactly that
      // pair back into HW_LEFT_DOUBLE_CLICK.
      if (code == HW_LEFT_DOUBLE_CLICK)
        out = {KEY_DEF_NORMAL, 2, HW_LEFT_CLICK, HW_LEFT_CLICK};
      else
        out = {KEY_DEF_NORMAL, 1, code};
      break;
  }
}

void DecodeKeyArray(const CKeyboardConfig& names, const int* a, std::size_t length, int& mode,
                    int& code, CKeyList& list) {
  // Reads outside 0..length-1 give 0, so a short array decodes as if it were zero-filled.
  auto at = [&](long long i) { return (i >= 0 && static_cast<std::size_t>(i) < length) ? a[i] : 0; };
  // Number of elements from first on that the array really holds, at most want.
  auto held = [&](long long first, long long want) -> long long {
    if (want <= 0 || first < 0 || static_cast<std::size_t>(first) >= length) return 0;
    return std::min<long long>(want, static_cast<long long>(length) - first);
  };

  // Only mode is written on every path. code is set only for a single code or the double click,
  // and list only for combo, emulation and macro.
  switch (at(KEY_DEF_KIND)) {
    case KEY_DEF_NORMAL: {
      int count = at(KEY_DEF_NORMAL_COUNT);
      if (count == 0) {
        mode = KEY_MODE_NONE;
      } else if (count == 1) {
        code = at(KEY_DEF_NORMAL_CODES);
        mode = ModeOfHwCode(code);
      } else if (count == 2 && at(2) == HW_LEFT_CLICK && at(3) == HW_LEFT_CLICK) {
        mode = KEY_MODE_MOUSE;
        code = HW_LEFT_DOUBLE_CLICK;
      } else {
        CKeyList combo = freshList(6);
        // held caps the loop at what the array holds, and a negative count reads nothing.
        long long n = held(KEY_DEF_NORMAL_CODES, count);
        for (long long j = 0; j < n; ++j)
          addItem(combo, names.GetHwCodeName(a[KEY_DEF_NORMAL_CODES + j]));
        list = std::move(combo);
        mode = KEY_MODE_COMBO;
      }
      break;
    }
    case KEY_DEF_CONTINUOUS: {
      int count = at(KEY_DEF_CONTINUOUS_COUNT);
      if (count == 0) {
        mode = KEY_MODE_NONE;
        break;
      }
      CKeyList emu = freshList(9);
      emu.Delay = at(KEY_DEF_CONTINUOUS_INTERVAL);
      long long n = held(KEY_DEF_CONTINUOUS_CODES, count);
      for (long long j = 0; j < n; ++j)
        addItem(emu, names.GetHwCodeName(a[KEY_DEF_CONTINUOUS_CODES + j]));
      list = std::move(emu);
      mode = KEY_MODE_EMULATION;
      break;
    }
    case KEY_DEF_MACRO: {
      int count = at(KEY_DEF_MACRO_COUNT);
      if (count == 0) {
        mode = KEY_MODE_NONE;
        break;
      }
      CKeyList macro = freshList(9);
      macro.Cycles = at(KEY_DEF_MACRO_CYCLES);
      macro.PlayMode = at(KEY_DEF_MACRO_PLAY_MODE);
      macro.IsAutoInterval = at(KEY_DEF_MACRO_PER_EVENT_DELAYS) == 0;
      macro.Delay = at(KEY_DEF_MACRO_DELAY);
      if (macro.IsAutoInterval) {
        long long n = held(KEY_DEF_MACRO_EVENTS, count);
        for (long long j = 0; j < n; ++j)
          addItem(macro, names.GetHwCodeName(a[KEY_DEF_MACRO_EVENTS + j]));
      } else {
        // Event j at 6+2j; the delay before it (event j-1's) at 5+2j.
        long long events = count < 0 ? 0 : count;
        for (long long j = 0; j < events; ++j) {
          long long e = KEY_DEF_MACRO_EVENTS + 2 * j;
          // Stops at the first event past the array's end, so a short array yields fewer events
          // than count says.
          if (static_cast<std::size_t>(e) >= length) break;
          if (j > 0) addItem(macro, pavo::str::formatDelay(a[e - 1]));
          addItem(macro, names.GetHwCodeName(a[e]));
        }
      }
      list = std::move(macro);
      mode = KEY_MODE_MACRO;
      break;
    }
    default:
      mode = KEY_MODE_NONE;
      break;
  }
}

void BuildLightArray(const int (&areaColor)[KEY_INDEX_COUNT][3], int (&out)[LIGHT_TABLE_SIZE]) {
  // Key index 0 has no entry. Key k's three values go to (k-1)*3 through (k-1)*3+2; for example,
  // key 2 fills 3..5.
  for (int k = 1; k < KEY_INDEX_COUNT; ++k)
    for (int c = 0; c < 3; ++c) out[(k - 1) * 3 + c] = areaColor[k][c];
}

void DecodeLightArray(const int (&colors)[LIGHT_TABLE_SIZE], int (&areaColor)[KEY_INDEX_COUNT][3]) {
  for (int k = 1; k < KEY_INDEX_COUNT; ++k)
    for (int c = 0; c < 3; ++c) areaColor[k][c] = colors[(k - 1) * 3 + c] & 0xFF;
}

void FindHighestLowest(const int (&pressCount)[KEY_INDEX_COUNT], int& highest, int& lowest) {
  // Ties keep the lower key index. lowest skips counts of 0 or below, and either result is -1 when
  // no key from 1 on has a positive count. For example, counts 0, 5, 2 for keys 1..3 give highest
  // 2 and lowest 3.
  int hi = 1, lo = 1;
  for (int k = 2; k < KEY_INDEX_COUNT; ++k) {
    if (pressCount[k] > pressCount[hi]) hi = k;
    if (pressCount[k] > 0 && (pressCount[k] < pressCount[lo] || pressCount[lo] <= 0)) lo = k;
  }
  highest = pressCount[hi] > 0 ? hi : -1;
  lowest = pressCount[lo] > 0 ? lo : -1;
}
