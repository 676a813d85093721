#pragma once
// The library's copy of what the keyboard holds, and the exchanges that fill
// it from the keyboard or send it there.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "device/key_define.h"
#include "device/keyboard_util.h"
#include "platform/msg/post.h"

constexpr std::uint8_t VERSION_READ = 0xF9;
constexpr std::uint8_t KEYTABLE_WRITE = 0xF1;
constexpr std::uint8_t KEYTABLE_READ = 0xF2;
constexpr std::uint8_t KEYTABLE_END = 0xF6;
constexpr std::uint8_t LIGHT_WRITE = 0xE1;
constexpr std::uint8_t LIGHT_DATA = 0xE0;
constexpr std::uint8_t LIGHT_READ = 0xE2;
constexpr std::uint8_t COUNTER_READ = 0xE3;
constexpr std::uint8_t TRANSFER_END = 0xE6;

class CKeyboardDefine {
 public:
  virtual ~CKeyboardDefine() = default;
  virtual std::u16string getProductId() const = 0;
  virtual std::u16string getVendorId() const = 0;
};

class CRix : public CKeyboardDefine {
 public:
  static constexpr int kEntries = 174;
  static constexpr int kLightBytes = 261;
  static constexpr int kCounters = 87;

  explicit CRix(CKeyboardUtil* transport);
  ~CRix() override = default;

  std::u16string getProductId() const override { return u"503a"; }
  std::u16string getVendorId() const override { return u"0483"; }

  bool writeKeyConfigurations(HWND window);
  bool readKeyDefinations(HWND window);
  // Keeps the low byte of each of the 261 ints and sends them; always true.
  bool writeKeyLights(const int* colors);
  bool readKeyLights();
  bool readPressCounters();

  // The key table, index level x 87 + key - 1. Out-of-range indexes are
  // ignored (null).
  const CKeyDefine* entry(int index) const;
  void setEntry(int index, std::unique_ptr<CKeyDefine> record);
  void clear();

  CKeyboardUtil* transport;
  std::array<std::unique_ptr<CKeyDefine>, kEntries> keyTable;
  std::array<std::uint8_t, kLightBytes> lightCache{};
  std::array<std::int32_t, kCounters> pressCounters{};

 private:
  bool send(std::uint8_t command);
  bool sendPayload(const std::uint8_t* payload);
  bool receive(std::uint8_t* payload);
  bool readChunks(std::uint8_t tag, std::uint8_t* area, int size);
};
