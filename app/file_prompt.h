#pragma once
// The open and save file dialogs as the dialogs of this program ask for
// them; a seam that tests and the window layer fill in.
#include <string>

struct CFilePromptRequest {
  bool open = true;                // open, else save (which asks before overwriting)
  std::u16string defaultExtension;  // "bin": added to a name typed without one
  std::u16string filter;            // "bin(*.bin)|*.bin"
};

// True and the chosen full path on OK; false when cancelled.
using FilePromptFunction = bool (*)(const CFilePromptRequest& request, std::u16string& path);
FilePromptFunction SetFilePrompt(FilePromptFunction prompt);
bool PromptForFile(const CFilePromptRequest& request, std::u16string& path);
