/*
 * Records what the program asks of its host and answers from queues that the test fills
 * beforehand, taking one entry from the front per question.
 */
#include "ScriptedHost.h"

namespace dalvora::test {

Answer ScriptedHost::Ask(std::string_view text, std::string_view caption, Buttons buttons) {
  Messages.push_back({std::string(text), std::string(caption), buttons});
  if (buttons == Buttons::Ok) return Answer::Ok;
  if (Answers.empty()) return buttons == Buttons::SaveDontSaveCancel ? Answer::DontSave : Answer::Cancel;
  Answer a = Answers.front();
  Answers.pop_front();
  return a;
}

bool ScriptedHost::ChooseFile(FileDialog kind, std::string& path) {
  FileDialogs.push_back(kind);
  if (Files.empty()) return false;
  std::string chosen = Files.front();
  Files.pop_front();
  // An empty entry is used up as well, and path keeps the value it came with.
  if (chosen.empty()) return false;
  path = chosen;
  return true;
}

bool ScriptedHost::ChooseResultsFile(std::string& path, ResultsEncoding& encoding) {
  ResultsTypesOffered.push_back(encoding);
  const bool chosen = ChooseFile(FileDialog::SaveResults, path);
  // A cancelled dialog leaves the queued type for the next one.
  if (chosen && !ResultsTypes.empty()) {
    encoding = ResultsTypes.front();
    ResultsTypes.pop_front();
  }
  return chosen;
}

void ScriptedHost::SetWaitCursor(bool on) {
  // Balanced calls bring the depth back to 0, while WaitCursorShown keeps counting how often the
  // cursor was turned on.
  WaitCursorDepth += on ? 1 : -1;
  if (on) ++WaitCursorShown;
}

std::vector<std::string> ScriptedHost::Texts() const {
  std::vector<std::string> out;
  for (const Shown& m : Messages) out.push_back(m.Text);
  return out;
}

}  // namespace dalvora::test
