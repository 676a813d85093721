#pragma once
// Text forms shared by the fault list, the product ids and the state file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pavo::sim {

// Decimal digits only, up to 9 of them.
bool parseNumber(std::string_view text, int& out);
// -1 for a character that is no hex digit.
int hexValue(char c);
std::string toHex(const std::uint8_t* data, std::size_t size);
bool fromHex(std::string_view text, std::vector<std::uint8_t>& out);

}  // namespace pavo::sim
