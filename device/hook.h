#pragma once
// Key capture for a window: while installed, each key event the window's
// keyboard grab delivers is posted to it as WM_HOOKED_KEY and goes nowhere
// else.
#include "platform/keys/hook_messages.h"
#include "platform/msg/post.h"

// Starts capture for the window, replacing any capture running. Reports
// nothing: when the grab cannot be had, no key arrives.
PAVO_EXPORT void InstallHook(HWND window);

// Stops the capture; harmless when none runs.
PAVO_EXPORT void UninstallHook();

// The hook procedure: posts WM_HOOKED_KEY for a key event (code 0; eventRecord
// is the address of a pavo::keys::KeyEventRecord) and returns 1.
PAVO_EXPORT long KeyBoardProc(int code, unsigned int message, long eventRecord);
