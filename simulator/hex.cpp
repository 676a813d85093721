/*
 * Converts decimal numbers and hex byte strings to and from text for the simulator's fault list
 * and state.
 */
#include "simulator/hex.h"

namespace pavo::sim {

bool parseNumber(std::string_view text, int& out) {
  // At most 9 digits keeps n at or below 999999999, which always fits an int; an empty string, a
  // sign or a space is refused.
  if (text.empty() || text.size() > 9) return false;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  // out is written only on success.
  out = n;
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string toHex(const std::uint8_t* data, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    // The high nibble comes first, so the byte 0x3a gives "3a"; the digits are lowercase.
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

bool fromHex(std::string_view text, std::vector<std::uint8_t>& out) {
  // Odd-length text is refused before out is touched.
  if (text.size() % 2) return false;
  // If a later pair is not hex, out keeps the bytes decoded before it.
  out.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int hi = hexValue(text[i]), lo = hexValue(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return true;
}

}  // namespace pavo::sim
