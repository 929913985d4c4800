#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace brax {

// One step of a key script, as brax-script reads them and tests feed them.
struct ScriptStep {
  enum class Kind { Press, Ahead, Delay, Shot, Seed, Close };
  Kind kind = Kind::Press;
  Key key;             // Press: one key, offered when the game waits with an empty buffer
  std::string text;    // Ahead: characters put into the buffer at once; Shot: the name
  double seconds = 0;  // Delay: the next key only after this much more virtual time
  double seed = 0;     // Seed: the seed of the Randomize whose turn it is
};

// Where the headless platform takes its steps from: the timeline (keys,
// waits, shots, close) in order, and the seeds on a cursor of their own, since
// a seed line counts wherever it stands.
class StepSource {
 public:
  virtual ~StepSource() = default;
  // The next step of the timeline, never a Seed; null once none is left. It
  // stays valid until Pop.
  virtual const ScriptStep* Front() = 0;
  virtual void Pop() = 0;
  virtual std::optional<double> TakeSeed() = 0;
};

// Steps held in memory, as tests hand them over.
class MemorySteps final : public StepSource {
 public:
  void Add(std::vector<ScriptStep> steps);
  const ScriptStep* Front() override { return steps_.empty() ? nullptr : &steps_.front(); }
  void Pop() override { steps_.pop_front(); }
  std::optional<double> TakeSeed() override;

 private:
  std::deque<ScriptStep> steps_;
  std::deque<double> seeds_;
};

}  // namespace brax
