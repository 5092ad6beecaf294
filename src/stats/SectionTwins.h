// A report section and its keys in the JSON twin, made from one build of the
// section's numbers: the text section builds them, the JSON section that the
// skeleton calls after it takes the same ones.
#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "model/Json.h"
#include "model/ResultText.h"
#include "stats/ReportRun.h"

namespace dalvora {

template <typename Result>
struct SectionTwins {
  ReportSection<Result> Text;
  ReportJsonSection<Result> Json;
};

// `build` gives nothing when the section is off. The numbers are kept for
// the result they were built from, so the JSON section never takes another
// report's.
template <typename Result, typename Data>
SectionTwins<Result> MakeTwins(std::function<std::optional<Data>(const Result&)> build,
                               void (*text)(ResultText&, const Data&), void (*json)(dalvora::Json&, const Data&)) {
  struct Cache {
    const Result* For = nullptr;
    std::optional<Data> Numbers;
  };
  auto cache = std::make_shared<Cache>();
  auto get = [cache, build](const Result& r) -> const std::optional<Data>& {
    if (cache->For != &r) {
      cache->Numbers = build(r);
      cache->For = &r;
    }
    return cache->Numbers;
  };
  return {[get, text](ResultText& out, const Result& r) {
            if (const std::optional<Data>& d = get(r)) text(out, *d);
          },
          [get, json](dalvora::Json& results, const Result& r) {
            if (const std::optional<Data>& d = get(r)) json(results, *d);
          }};
}

}  // namespace dalvora
