#pragma once
// CKeyList: the program's one list type. Every item owns a nested list, so a
// list of named entries holds each entry's key sequence, and a key sequence
// holds key names, key events or delay items. The list also keeps the state
// of the scrolled view that shows it and a macro's playback settings.
#include <string>
#include <vector>

class CXmlDocument;
class CXmlWriter;
constexpr int PLAY_TIMES = 0;
constexpr int PLAY_WHILE_HELD = 1;
constexpr int PLAY_TOGGLE = 2;

class CKeyList {
 public:
  CKeyList() = default;
  ~CKeyList() = default;
  CKeyList(const CKeyList&) = default;
  CKeyList& operator=(const CKeyList&) = default;
  CKeyList(CKeyList&&) noexcept = default;
  CKeyList& operator=(CKeyList&&) noexcept = default;

  // Most operations take a row of the view: the item at ViewStartAt + row.
  // A negative or past-the-end index is out of range.
  std::u16string GetItem(int row) const;
  // Out of range: a new empty list with this list's SizeOfView.
  CKeyList GetSubList(int row) const;
  // Takes an item index; returns the new CursorPos when the index was
  // visible, else the index (which becomes the top row).
  int SetCursor(int index);
  // Out of range (past the end or negative): appends and puts the cursor on it.
  void SetItem(int row, const std::u16string& text);
  void SetSubList(int row, const CKeyList& list);
  // Inserts before the row's item, or appends when out of range.
  void InsertItem(int row, const std::u16string& text);
  // Out of range: deletes the last item.
  void DeleteItem(int row);
  // Empties the list and resets view and playback; SizeOfView stays.
  void Clear();
  CKeyList& Assign(const CKeyList& other);
  int FindItem(const std::u16string& text) const;
  // Same item texts and playback settings; nested lists and view not compared.
  bool IsSameSequence(const CKeyList& other) const;
  // Every field the same, nested lists to any depth included.
  bool operator==(const CKeyList& other) const = default;
  // Puts the cursor on the first entry whose nested list is the same
  // sequence, or appends an entry "default" holding a copy of it.
  void SelectOrAppend(const CKeyList& sequence);

  int Count() const { return static_cast<int>(items.size()); }

  // XML form: a "List" element with one "x" per item, each holding its
  // item's "List". Reading takes every item, and every entry an ID makes room
  // for, from budget. It skips negative IDs, and is false (the list then
  // partly read) for a text beyond its limits: an ID of XML_ITEM_LIMIT or
  // more, an item in a "List" nested deeper than XML_DEPTH_LIMIT (the
  // outermost being 1; an empty one is read at any depth), or more entries
  // than the budget pays for. A load never keeps part of such a text.
  // Numbers are brought into what the keyboard and the view take: Cycles
  // 0..255, Delay 0..65535, an unknown PlayMode to PLAY_TIMES, SizeOfView
  // 0..XML_ITEM_LIMIT, ViewStartAt -1..Count(), CursorPos -1..SizeOfView-1
  // (0 with no rows); what is read so writes and reads back the same.
  static constexpr int XML_ITEM_LIMIT = 4096;
  static constexpr int XML_DEPTH_LIMIT = 8;
  static constexpr long long XML_ITEM_BUDGET = 1 << 19;
  void WriteXml(CXmlWriter& out) const;
  bool ReadXml(CXmlDocument& doc);
  bool ReadXml(CXmlDocument& doc, long long& budget);
  // Whether reading this list's XML back, as the outermost list at depth,
  // takes it whole within the limits above; takes its items from budget.
  bool FitsXmlLimits(long long& budget, int depth = 1) const;

  int SizeOfView = 0;
  int ViewStartAt = 0;
  int CursorPos = 0;
  std::vector<std::u16string> items;
  std::vector<CKeyList> subLists;
  int Cycles = 1;
  bool IsAutoInterval = false;
  int Delay = 30;
  int PlayMode = PLAY_TIMES;

 private:
  // Index of a row, or -1 when it lies outside the items.
  long long IndexOf(int row) const;
  void Append(const std::u16string& text);
};
