#include "io/RecoveryOffer.h"

#include <ctime>

#include "io/DataFile.h"
#include "io/RecoveryStore.h"
#include "io/SafeFile.h"
#include "model/Host.h"
#include "model/Numbers.h"
#include "model/Workbook.h"

namespace dalvora {
namespace {

std::string LocalTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &tm);
  return text;
}

// The bytes of a sound copy; false with the reason when it cannot be used.
bool ReadCopy(const RecoveryCopy& copy, std::string& bytes, std::string& reason) {
  switch (ReadWholeFile(copy.Path, kMaxDataFileBytes, bytes, reason)) {
    case ReadStatus::Ok: break;
    case ReadStatus::TooLarge: reason = "ファイルが大きすぎます。"; return false;
    default: return false;
  }
  auto fresh = std::make_unique<Workbook>();
  return ParseDataFile(bytes, *fresh, reason);
}

}  // namespace

bool OfferRecovery(Workbook& wb, Host& host, RecoveryStore& store) {
  for (const RecoveryCopy& copy : store.FindOrphans()) {
    std::string bytes, reason;
    if (!ReadCopy(copy, bytes, reason)) {
      host.Tell(Format("保存されていなかった作業の復旧用コピー「%s」は壊れているため、読み込めません。\n%s\n"
                       "コピーはそのまま残してあります。",
                       copy.Path.c_str(), reason.c_str()));
      store.Release(copy);
      continue;
    }
    const std::string name = copy.OriginalName.empty() ? "（名前のない新規の文書）" : copy.OriginalName;
    const Answer answer = host.Ask(
        Format("Dalvoraが保存しないまま終了した作業が残っています。\n\nファイル：%s\n最後の変更：%s\n\n"
               "復元しますか。\n（「いいえ」は復旧用のコピーを削除し、「キャンセル」は次回の起動まで残します。）",
               name.c_str(), LocalTime(copy.WrittenAt).c_str()),
        "Dalvora", Buttons::YesNoCancel);
    if (answer == Answer::No) {
      store.Remove(copy);
      continue;
    }
    if (answer != Answer::Yes) {
      store.Release(copy);
      continue;
    }
    if (!ReadDataFileBytes(wb, host, bytes, copy.Path)) {
      store.Release(copy);
      return false;
    }
    wb.FileName = copy.OriginalName;
    wb.Untitled = copy.OriginalName.empty();
    wb.History.Clear(wb);
    wb.History.ForgetSavedState();
    wb.Modified = true;
    // The work is kept under this program's name before the old copy goes.
    std::string failure;
    if (store.Write(wb, failure)) store.Remove(copy);
    else store.Release(copy);
    host.Repaint(Pane::All);
    return true;
  }
  return false;
}

}  // namespace dalvora
