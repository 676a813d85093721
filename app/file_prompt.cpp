/*
 * Keeps one swappable prompt function; SetFilePrompt returns the one it replaced, and
 * PromptForFile answers false while none is set.
 */
#include "app/file_prompt.h"

namespace {
FilePromptFunction g_prompt = nullptr;
}  // namespace

FilePromptFunction SetFilePrompt(FilePromptFunction prompt) {
  FilePromptFunction previous = g_prompt;
  g_prompt = prompt;
  return previous;
}

bool PromptForFile(const CFilePromptRequest& request, std::u16string& path) {
  return g_prompt != nullptr && g_prompt(request, path);
}
