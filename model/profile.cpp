// Profile files: the three predefined lists, the colours of keys 1..87 and
// every key's assignment on both layers, as XML.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <utility>

#include "model/keyboard_config.h"
#include "platform/strings/u16.h"
#include "xml/xml_document.h"
#include "xml/xml_text_file.h"
#include "xml/xml_writer.h"

namespace {

constexpr char16_t kDeclaration[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

constexpr std::u16string_view kAreaFields[] = {u"ID", u"Red", u"Green", u"Blue"};
constexpr std::u16string_view kKeyFields[] = {u"ID", u"Level", u"Mode", u"HWCode"};

int number(std::u16string_view raw) { return RawAttributeInt(raw); }

// What a load gathers before it touches the model; whatever the file lacks
// stays as built here.
struct ProfileStaging {
  CKeyList combos;
  CKeyList macros;
  CKeyList emus;
  int color[KEY_INDEX_COUNT][3] = {};
  int mode[KEY_ENTRY_COUNT] = {};
  int code[KEY_ENTRY_COUNT] = {};
  CKeyList list[KEY_ENTRY_COUNT];
};

// Only a damaged wide file holds a lone surrogate; no encoding can write one
// back, so a profile holding one could not be saved as it was loaded.
bool hasLoneSurrogate(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0xD800 || c > 0xDFFF) continue;
    if (c > 0xDBFF || i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return true;
    ++i;
  }
  return false;
}

// Finds a section among the root's children after the last one found and
// enters it.
bool enterSection(CXmlDocument& doc, const char16_t* name) {
  return doc.FindElement(name) && doc.IntoElement();
}

void readColors(CXmlDocument& doc, ProfileStaging& s) {
  std::u16string_view v[4];
  while (doc.FindElement(u"AREA")) {
    doc.GetRawAttributesAt(doc.currentPos, kAreaFields, v, 4);
    int id = number(v[0]);
    if (id < 0 || id >= KEY_INDEX_COUNT) continue;
    for (int k = 0; k < 3; ++k) s.color[id][k] = std::clamp(number(v[k + 1]), 0, 255);
  }
}

// False when a list is beyond the reader's limits.
bool readKeys(CXmlDocument& doc, ProfileStaging& s, long long& budget) {
  std::u16string_view v[4];
  while (doc.FindElement(u"KEY")) {
    doc.GetRawAttributesAt(doc.currentPos, kKeyFields, v, 4);
    int key = number(v[0]);
    int layer = number(v[1]);
    if (key < 0 || key >= KEY_INDEX_COUNT || layer < 0 || layer > 1) continue;
    int e = key * 2 + layer;
    int mode = number(v[2]);
    int code = number(v[3]);
    s.mode[e] = (mode >= KEY_MODE_NONE && mode <= KEY_MODE_POWER) ? mode : KEY_MODE_NONE;
    s.code[e] = (code >= 0 && code <= 255) ? code : 0;
    if (!doc.IntoElement()) continue;
    if (doc.FindElement(u"ComboKey") && doc.IntoElement()) {
      if (!s.list[e].ReadXml(doc, budget)) return false;
      doc.OutOfElement();
    }
    doc.OutOfElement();
  }
  return true;
}

}  // namespace

bool CKeyboardConfig::SaveProfile(const std::u16string& path) const {
  CXmlTextFile file(XML_FILE_WRITE);
  file.sizeLimit = PROFILE_FILE_LIMIT;
  bool written;
  {
    std::lock_guard<std::mutex> lock(modelMutex);
    const std::pair<const char16_t*, const CKeyList*> sections[] = {
        {u"PredefinedCombo", &predefinedCombos},
        {u"PredefinedMacro", &predefinedMacros},
        {u"PredefinedEmu", &predefinedEmus},
    };
    // What could not be loaded back whole is not saved.
    long long budget = CKeyList::XML_ITEM_BUDGET;
    for (const auto& section : sections)
      if (!section.second->FitsXmlLimits(budget)) return false;
    for (int e = 2; e < KEY_ENTRY_COUNT; ++e)
      if (!keyList[e].FitsXmlLimits(budget)) return false;

    // Written as it is made, a part at a time; the file replaces the old one
    // only once it is whole.
    if (!file.OpenFile(std::u16string_view(path))) return false;
    file.encoding = EncodingFromDeclaration(kDeclaration);
    // Made as UTF-8, the encoding the declaration names, as it is written.
    CXmlWriter out([&file](std::string_view part) { return file.WriteBytes(part); });
    out.Markup(kDeclaration);
    out.Open(u"PAVO");
    for (const auto& [name, list] : sections) {
      out.Open(name);
      list->WriteXml(out);
      out.Close();
    }

    out.Open(u"BackgroundLightSettings");
    static const CXmlWriter::Tag areaTag(u"AREA", kAreaFields);
    for (int i = 1; i < KEY_INDEX_COUNT; ++i) {
      const int area[] = {i, areaColor[i][0], areaColor[i][1], areaColor[i][2]};
      out.Open(areaTag, area);
      out.Close();
    }
    out.Close();

    out.Open(u"CurrentSettings");
    static const CXmlWriter::Tag keyTag(u"KEY", kKeyFields);
    for (int key = 1; key < KEY_INDEX_COUNT; ++key) {
      for (int layer = 0; layer < 2; ++layer) {
        int e = key * 2 + layer;
        const int fields[] = {key, layer, keyMode[e], keyHwCode[e]};
        out.Open(keyTag, fields);
        out.Open(u"ComboKey");
        keyList[e].WriteXml(out);
        out.Close();
        out.Close();
      }
    }
    out.Close();
    out.Close();
    written = out.Finish();
  }
  return file.CloseFile(written) && written;
}

// Memory that runs out refuses the file; the model changes only once all of
// it is read.
bool CKeyboardConfig::LoadProfile(const std::u16string& path) try {
  CXmlDocument doc;
  bool fromUtf8 = false;
  if (!CXmlDocument::LoadFile(path, doc.documentText, doc.flags, doc.resultLog, PROFILE_FILE_LIMIT, &fromUtf8))
    return false;
  // A file cut short, or damaged inside (an end tag lost, a block
  // overwritten or gone), may still hold its root: whatever the damage took
  // would reach the model as empty, so none of it is taken.
  if (!doc.ParseDocument()) return false;
  // Zero bytes have no place in a profile: a block of them is what a crash
  // leaves. The reader drops them, so the parse cannot tell what they hid.
  if (doc.resultLog.find(u"<nulls_removed ") != std::u16string::npos) return false;
  if (!fromUtf8 && hasLoneSurrogate(doc.documentText)) return false;
  doc.ResetPosition();
  if (!doc.FindElement(u"PAVO") || !doc.IntoElement()) return false;

  auto s = std::make_unique<ProfileStaging>();
  long long budget = CKeyList::XML_ITEM_BUDGET;
  CKeyList* lists[] = {&s->combos, &s->macros, &s->emus};
  const char16_t* names[] = {u"PredefinedCombo", u"PredefinedMacro", u"PredefinedEmu"};
  for (int i = 0; i < 3; ++i) {
    if (!enterSection(doc, names[i])) continue;
    if (!lists[i]->ReadXml(doc, budget)) return false;
    doc.OutOfElement();
  }
  if (enterSection(doc, u"BackgroundLightSettings")) {
    readColors(doc, *s);
    doc.OutOfElement();
  }
  if (enterSection(doc, u"CurrentSettings")) {
    if (!readKeys(doc, *s, budget)) return false;
    doc.OutOfElement();
  }

  std::lock_guard<std::mutex> lock(modelMutex);
  predefinedCombos = std::move(s->combos);
  predefinedMacros = std::move(s->macros);
  predefinedEmus = std::move(s->emus);
  std::memcpy(areaColor, s->color, sizeof areaColor);
  std::memcpy(keyMode, s->mode, sizeof keyMode);
  std::memcpy(keyHwCode, s->code, sizeof keyHwCode);
  for (int e = 0; e < KEY_ENTRY_COUNT; ++e) keyList[e] = std::move(s->list[e]);
  std::memset(pressCount, 0xC8, sizeof pressCount);
  highestKey = -1;
  lowestKey = -1;
  return true;
} catch (const std::bad_alloc&) {
  return false;
}
