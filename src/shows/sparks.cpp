/*
 * Gives each spark a random velocity, then moves the sparks one group at a time. A group that is
 * not stepped stays where it is.
 */
#include "shows/sparks.hpp"

namespace brax {
namespace {

std::int16_t RandomSpeed(Game& game) {
  const bool negative = game.screen.Random() > 0.5f;
  // Dropping the fraction gives 1..12, so no spark stands still on either axis.
  const auto size = static_cast<std::int16_t>(game.screen.Random() * 12 + 1);
  return negative ? static_cast<std::int16_t>(-size) : size;
}

}  // namespace

void PlaceSparks(Game& game, std::vector<Spark>& sparks) {
  for (Spark& spark : sparks) {
    spark.x = 160;
    spark.y = 100;
    spark.vx = RandomSpeed(game);
    spark.vy = RandomSpeed(game);
  }
}

void StepSparks(Game& game, std::vector<Spark>& sparks, const SparkGroup& group) {
  for (int i = group.first; i <= group.last; ++i) {
    Spark& spark = sparks[i];
    // Plotting comes before the move, so a group first appears at the centre.
    game.screen.PlotPixel(spark.x, spark.y, 14);
    spark.x = static_cast<std::int16_t>(spark.x + spark.vx);
    spark.y = static_cast<std::int16_t>(spark.y + spark.vy);
  }
}

}  // namespace brax
