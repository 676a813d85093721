#pragma once
// The stand-in keyboard, a plug-in of the device library: a program or test
// registers environmentSource() with pavo::device::addProviderSource, and the
// library then takes the simulated keyboards when the environment asks for
// them. It answers the host's reports as the keyboard does, keeps its key
// table, light table, press counters and version text, takes firmware
// records, and injects faults for tests.
//
// Selected by the environment, read when the keyboards are made (they are
// made again whenever one of these variables changes):
//   PAVO_KEYBOARD=simulated:<pid>[,<pid>...]   e.g. simulated:503a,513a
//   PAVO_KEYBOARD_STATE=<file>   keeps the tables in <file> (the second
//                                keyboard in <file>.1, and so on)
//   PAVO_SIM_FAULTS=<fault>[,<fault>...]  faults, counted per opened handle:
//     fail_write:N     the N-th write (1-based) fails
//     fail_read:N      the N-th read fails
//     silent           no reply ever comes (reads time out)
//     unplug_after:N   after N reports the keyboard is gone: every later
//                      exchange fails at once, it leaves the list and the
//                      device-change listeners are told
//     held             held by another program: opening is refused
//     bad_count        count bytes over what a report holds (records: 255,
//                      light and counter chunks: 255)
//     bad_index        extra records with layer or key out of range
//     bad_type         extra records of unknown types and unknown reports
//     no_end           replies without their end marker
//     short_table      light and counter replies end after their first chunk
//     decoys           look-alike interfaces listed before the keyboard
//                      (mi_00, upper-case markers, pid 543a, vendor 0484)
//     detail_fail      an unreadable entry listed before the keyboard
//     delay_ms:N       every report takes N ms (a full-speed interrupt
//                      endpoint: 1)
// Changing any of the three variables gives fresh keyboards (an extra comma
// in PAVO_SIM_FAULTS will do). PAVO_HID_TIMEOUT_MS sets how long the host
// waits for a reply (2000 ms by default).
//
// A new keyboard holds no key records, a zero light table, press counter
// 10 x key for keys 1..87 and the version "PAVO 87 V1.00 SIM <pid>". The
// state file (state_file.h) is rewritten at every committed write; one that
// cannot be read, or a save that cannot be completed, is reported on stderr
// and the file is left as it was.
#include "simulator/faults.h"
#include "simulator/keyboard.h"
#include "simulator/provider.h"
#include "simulator/session.h"
#include "simulator/state_file.h"
