#pragma once
// One key's assignment on one layer, as the key table holds it, with its
// device record (one or more 64-byte report payloads) both ways.
#include <cstdint>
#include <memory>
#include <vector>

constexpr std::uint8_t KEY_RECORD = 0xF0;

class CKeyDefine {
 public:
  CKeyDefine(int keyIndex, int layerIndex, int recordType) : key(keyIndex), layer(layerIndex), type(recordType) {}
  virtual ~CKeyDefine() = default;

  // out null: stores the bytes needed in *byteCount and returns false.
  // Otherwise writes the device record into out (*byteCount zeroed bytes).
  // headerLength, when given, receives the fixed header length (normal 6,
  // continuous 8) in the size query.
  virtual bool encode(std::uint8_t* out, int reportSize, int* byteCount,
                      int* headerLength = nullptr) const = 0;
  // Fills the record from its reports laid end to end (byteCount = 64 x reports).
  // False when they cannot hold what the header claims (a count over what
  // one report carries, a data length over the reports given); the record is
  // then not to be used.
  virtual bool decode(const std::uint8_t* in, int reportSize, int byteCount) = 0;

  int key;    // 1..87
  int layer;  // 1..2
  int type;   // 0 normal, 1 continuous, 2..4 macro (2 + play mode)
};

class CNormalKeyDefine : public CKeyDefine {
 public:
  CNormalKeyDefine(int keyIndex, int layerIndex) : CKeyDefine(keyIndex, layerIndex, 0) {}
  bool encode(std::uint8_t* out, int reportSize, int* byteCount, int* headerLength = nullptr) const override;
  bool decode(const std::uint8_t* in, int reportSize, int byteCount) override;

  std::vector<int> codes;
  int count = 0;
};

class CContinousKeyDefine : public CKeyDefine {
 public:
  CContinousKeyDefine(int keyIndex, int layerIndex) : CKeyDefine(keyIndex, layerIndex, 1) {}
  bool encode(std::uint8_t* out, int reportSize, int* byteCount, int* headerLength = nullptr) const override;
  bool decode(const std::uint8_t* in, int reportSize, int byteCount) override;

  int interval = 0;
  std::vector<int> codes;
  int count = 0;
};

class CMacroKeyDefine : public CKeyDefine {
 public:
  CMacroKeyDefine(int keyIndex, int layerIndex) : CKeyDefine(keyIndex, layerIndex, 2) {}
  bool encode(std::uint8_t* out, int reportSize, int* byteCount, int* headerLength = nullptr) const override;
  bool decode(const std::uint8_t* in, int reportSize, int byteCount) override;
  void setEventCount(int n);

  int perEventDelays = 0;
  int cycles = 0;
  std::vector<int> delays;
  std::vector<int> codes;
  int count = 0;
  int delay = 0;
};

// The record for a key-definition array (see rix_hwi.h), reading no element
// at or past length; null for an unknown kind or play mode. layer is 1..2.
std::unique_ptr<CKeyDefine> keyDefineFromArray(int key, int layer, const int* keyDef, int length);

// Writes the record (null: the empty entry) as an array, no element at or
// past length.
void keyDefineToArray(const CKeyDefine* record, int* keyDef, int length);

// A new, empty record of a device record type (0..4); null for other types.
std::unique_ptr<CKeyDefine> newKeyDefine(int key, int layer, int type);
