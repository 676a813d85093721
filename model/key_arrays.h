#pragma once
// The integer arrays the device library takes and gives, built from and
// decoded into the model's per-key mode, HW code and list. Pure functions:
// they touch neither the device nor theConfig.
#include <cstddef>
#include <vector>

#include "model/keyboard_config.h"

// Longest array a read can give: a common-delay macro of 65535 events.
constexpr std::size_t KEY_ARRAY_LENGTH = KEY_DEF_MACRO_EVENTS + 65535;

// The mode a single HW code is shown in: 108..125 multimedia, 126..134 and
// 157, 158, 173 mouse, 135..198 function, 75..77 power, otherwise single.
int ModeOfHwCode(int code);

// The array for one key; empty when the mode makes no call (0 or below).
// names gives ItemToHwCode for the list's items.
void BuildKeyArray(const CKeyboardConfig& names, int mode, int code, const CKeyList& list,
                   std::vector<int>& out);

// Decodes an array of length ints into one key's mode, code and list. The
// code changes only for a single code or a double click, the list only for
// a sequence; anything the array does not hold counts as 0.
void DecodeKeyArray(const CKeyboardConfig& names, const int* array, std::size_t length,
                    int& mode, int& code, CKeyList& list);

// Colours of keys 1..87 to and from the library's 261-int form.
void BuildLightArray(const int (&areaColor)[KEY_INDEX_COUNT][3], int (&out)[LIGHT_TABLE_SIZE]);
void DecodeLightArray(const int (&colors)[LIGHT_TABLE_SIZE], int (&areaColor)[KEY_INDEX_COUNT][3]);

// Keys with the highest and the lowest positive counter, -1 for none.
void FindHighestLowest(const int (&pressCount)[KEY_INDEX_COUNT], int& highest, int& lowest);
