/*
 * Sorts steps held in memory into two queues, seeds apart from the timeline, so that taking a seed
 * leaves the order of the other steps alone.
 */
#include "backends/headless/step_source.hpp"

#include <utility>

namespace brax {

void MemorySteps::Add(std::vector<ScriptStep> steps) {
  for (ScriptStep& s : steps) {
    if (s.kind == ScriptStep::Kind::Seed) {
      seeds_.push_back(s.seed);
    } else {
      steps_.push_back(std::move(s));
    }
  }
}

std::optional<double> MemorySteps::TakeSeed() {
  if (seeds_.empty()) return std::nullopt;
  const double seed = seeds_.front();
  seeds_.pop_front();
  return seed;
}

}  // namespace brax
