#pragma once
// Message boxes, screen metrics and the program's name and folder.
#include <string>

#include "platform/ui/types.h"

namespace pavo::ui {

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);

// Caption of message boxes that give none; "Pavo" unless set.
void SetAppName(const std::u16string& name);
const std::u16string& AppName();
// A modal message box owned by owner (0: the active modal dialog). An empty
// caption shows the application name.
int MessageBox(HWND owner, const std::u16string& text, const std::u16string& caption = {}, UINT type = MB_OK);
int AfxMessageBox(const std::u16string& text, UINT type = MB_OK);

// The folder of the running program, with no trailing slash.
std::string ProgramDirectory();

}  // namespace pavo::ui
