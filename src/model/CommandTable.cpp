#include "model/CommandTable.h"

#include <array>

#include "model/Workbook.h"

namespace dalvora {
namespace {

using E = Enabling;

constexpr CommandInfo kCommands[] = {
    {24331, "新規作成(&N)", "新しくウィンドウを作成する", E::Always},
    {24332, "開く(&O)...", "ウィンドウを開く", E::Always},
    {24333, "上書き保存(&S)", "この文書を上書き保存", E::Always},
    {24334, "名前を付けて保存(&A)...", "この文書に名前を付けて保存", E::Always},
    {1, "統計結果をテキスト保存(&T)...", "統計結果をテキストファイルとして保存します。", E::Always},
    {131, "印刷(&P)...", "現在開かれているウィンドウを印刷する。", E::Always},
    {132, "PDFに保存(&D)...", "統計結果を印刷と同じページのPDFファイルとして保存します。", E::Always},
    {24310, "終了(&X)\tAlt+F4", "文書を保存することを促し、Dalvoraを終了", E::Always},
    {24325, "元に戻す(&U)\tCtrl+Z", "直前の操作を元に戻す", E::UndoSteps},
    {24326, "やり直し(&R)\tCtrl+Y", "元に戻した操作をやり直す", E::RedoSteps},
    {24322, "切り取り(&T)\tCtrl+X", "選択範囲をクリップボードへ切り取る", E::SheetView},
    {24323, "コピー(&C)\tCtrl+C", "開かれているウィンドウの内容をクリップボードへコピーする",
     E::NotTwoFactorView},
    {24324, "貼り付け(&P)\tCtrl+V", "クリップボードの内容をセルの位置に挿入",
     E::SheetViewAndClipboardText},
    {139, "結果を再現するコマンドをコピー(&M)", "統計結果を再現するdalvora-batchのコマンドをクリップボードへコピーする",
     E::ReportOfThisRun},
    {101, "基本統計量(&B)", "対象データ：選択された列", E::Always},
    {106, "等分散のＦ検定(&F)", "対象データ：Ｘ列、Ｙ列", E::Always},
    {107, "対応のあるｔ検定(&P)", "対象データ：Ｘ列、Ｙ列", E::Always},
    {108, "対応のないｔ検定(&U)", "対象データ：Ｘ列、Ｙ列", E::Always},
    {109, "一元配置(&O)...", "対象データ：１因子（３群以上）", E::Always},
    {110, "二元配置：繰り返しなし(&T)...", "対象データ：選択されたセル範囲", E::Always},
    {111, "二元配置：繰り返しあり(&A)...", "対象データ：２因子", E::Always},
    {112, "カイ２乗検定(&X)", "対象データ：選択されたセル範囲", E::Always},
    {113, "Wilcoxonの符号付順位和検定(&W)", "対象データ：Ｘ列、Ｙ列", E::Always},
    {114, "Mann-WhitneyのＵ検定(&M)", "対象データ：Ｘ列、Ｙ列", E::Always},
    {115, "Kruskal-Wallis検定(&K)", "対象データ：１因子（３群以上）", E::Always},
    {134, "Steel-Dwassの方法(&L)", "対象データ：１因子（３群以上）", E::Always},
    {135, "Steelの方法（対照との比較）(&E)...", "対象データ：１因子（３群以上）", E::Always},
    {116, "Friedman検定(&D)", "対象データ：選択されたセル範囲", E::Always},
    {117, "Thompson棄却検定(&H)", "対象データ：選択された列", E::Always},
    {118, "Grubbs-Smirnov棄却検定(&G)", "対象データ：選択された列", E::Always},
    {119, "乱数表の作成(&R)...", "対象データ：なし", E::Always},
    {102, "回帰直線(&C)", "対象データ：Ｘ列、Ｙ列", E::Always},
    {120, "回帰曲線(&R)...", "対象データ：Ｘ列、Ｙ列", E::Always},
    {121, "Spearmanの順位相関係数(&S)", "対象データ：Ｘ列、Ｙ列", E::Always},
    {122, "Kendallの順位相関係数(&K)", "対象データ：Ｘ列、Ｙ列", E::Always},
    {105, "選択列をＸに設定(&X)", nullptr, E::SheetView},
    {123, "選択列をＹに設定(&Y)", nullptr, E::SheetView},
    {124, "３群以上のﾃﾞｰﾀ設定（１因子）(&O)...", nullptr, E::Always},
    {125, "２因子のﾃﾞｰﾀ設定(&T)...", nullptr, E::NotTwoFactorView},
    {103, "Ｘ、Ｙの散布図(&S)", "対象データ：Ｘ列、Ｙ列", E::NotScatterView},
    {127, "ヒストグラム(&H)", "対象データ：選択された列", E::NotHistogramView},
    {128, "群間変動のｸﾞﾗﾌ（２群間）(&X)", "対象データ：Ｘ列、Ｙ列", E::NotGroupGraphView},
    {126, "群間変動のｸﾞﾗﾌ（１因子３群以上）(&O)", "対象データ：１因子（３群以上）",
     E::NotGroupGraphView},
    {129, "群間変動のｸﾞﾗﾌ（２因子）(&T)", "対象データ：２因子", E::NotGroupGraphView},
    {133, "図として保存(&F)...", "グラフを目盛り付きの図（SVG、PDF、PNG）として保存します。", E::GraphView},
    {104, "ﾃﾞｰﾀ入力ｳｨﾝﾄﾞｳ(&D)", "データ入力画面に戻ります。", E::NotSheetView},
    {130, "統計結果ｳｨﾝﾄﾞｳ(&R)", "統計結果を表示します。", E::NotResultView},
    {137, "効果量と信頼区間を報告に加える(&Z)", "検定の報告の最後に効果量と95%信頼区間、正確な確率、記載例を加えます。",
     E::Always},
    {138, "前提条件の検定を報告に加える(&Q)", "検定の報告の最後に正規性と等分散性の検定を加えます。", E::Always},
    {2001, "目次(&C)", "ヘルプの目次", E::Always},
    {2002, "ヘルプの使い方(&U)", "オンラインヘルプの使い方", E::Always},
    {2009, "Dalvora について(&A)...", "Dalvora アプリケーションについて", E::Always},
};

constexpr int kFileMenu[] = {24331, 24332, 0, 24333, 24334, 0, 1, 0, 131, 132, 0, 24310};
constexpr int kEditMenu[] = {24325, 24326, 0, 24322, 24323, 24324,
                             0, 139};
constexpr int kStatsMenu[] = {101, 106, 107, 108, 109, 110, 111, 112,
                              113, 114, 115, 134, 135, 116, 117, 118, 119,
                              0, 137, 138};
constexpr int kCorrelationMenu[] = {102, 120, 121, 122};
constexpr int kDataMenu[] = {105, 123, 124, 125};
constexpr int kGraphMenu[] = {103, 127, 128, 126, 129, 0, 133};
constexpr int kWindowMenu[] = {104, 130};
constexpr int kHelpMenu[] = {2001, 2002, 0, 2009};

const MenuInfo kMenus[] = {
    {"ﾌｧｲﾙ(&F)", kFileMenu},    {"編集(&E)", kEditMenu},        {"統計(&S)", kStatsMenu},
    {"相関(&C)", kCorrelationMenu}, {"ﾃﾞｰﾀ設定(&D)", kDataMenu}, {"ｸﾞﾗﾌ(&G)", kGraphMenu},
    {"ｳｨﾝﾄﾞｳ(&W)", kWindowMenu},  {"ﾍﾙﾌﾟ(&H)", kHelpMenu},
};

constexpr int kCheckCommands[] = {137, 138};

constexpr AcceleratorInfo kAccelerators[] = {
    {"Ctrl+X", 24322}, {"Ctrl+C", 24323}, {"Ctrl+V", 24324},
    {"Ctrl+Z", 24325}, {"Ctrl+Y", 24326}, {"Ctrl+Shift+Z", 24326}};

constexpr DesktopKeyInfo kDesktopKeys[] = {
    {DesktopKey::New, "Ctrl+N", 24331},        {DesktopKey::Open, "Ctrl+O", 24332},
    {DesktopKey::Save, "Ctrl+S", 24333},       {DesktopKey::SaveAs, "Ctrl+Shift+S", 24334},
    {DesktopKey::Print, "Ctrl+P", 131},        {DesktopKey::Quit, "Ctrl+Q", 24310}};

}  // namespace

std::span<const DesktopKeyInfo> DesktopKeys() { return kDesktopKeys; }
std::span<const CommandInfo> Commands() { return kCommands; }
std::span<const MenuInfo> Menus() { return kMenus; }
std::span<const AcceleratorInfo> Accelerators() { return kAccelerators; }

const CommandInfo* FindCommand(int id) {
  for (const CommandInfo& c : kCommands)
    if (c.Id == id) return &c;
  return nullptr;
}

bool IsCheckCommand(int id) {
  for (int c : kCheckCommands)
    if (c == id) return true;
  return false;
}

bool IsCommandEnabled(int id, int viewMode, bool clipboardHasText, bool canUndo, bool canRedo,
                      bool holdsReportOfThisRun) {
  const CommandInfo* c = FindCommand(id);
  if (!c) return false;
  switch (c->Rule) {
    case E::Always: return true;
    case E::SheetView: return viewMode == kSheetView;
    case E::SheetViewAndClipboardText: return viewMode == kSheetView && clipboardHasText;
    case E::NotTwoFactorView: return viewMode != kTwoFactorView;
    case E::NotScatterView: return viewMode != kScatterView;
    case E::NotHistogramView: return viewMode != kHistogramView;
    case E::NotGroupGraphView: return viewMode != kGroupGraphView;
    case E::NotSheetView: return viewMode != kSheetView;
    case E::NotResultView: return viewMode != kResultView;
    case E::UndoSteps: return canUndo;
    case E::RedoSteps: return canRedo;
    case E::GraphView:
      return viewMode == kHistogramView || viewMode == kScatterView || viewMode == kGroupGraphView;
    case E::ReportOfThisRun: return holdsReportOfThisRun;
  }
  return false;
}

}  // namespace dalvora
