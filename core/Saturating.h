#pragma once
// The one rule for the game's counts. Coins, fuel, wheel spins, the losses in a row, the
// statistics (coins earned, flips, kills by rocket, by ram and in all), the challenges' counters
// and a race's own counts are ints that live within 0 … their most: kMostCount (2,147,483,647)
// for all of them but fuel, which stops at kMostFuel (16,777,216, the most a float tank holds to
// the unit). Every addition, sum and count-up of them goes through SaturatingAdd, which stops at
// the ends instead of wrapping round: a reward on a purse near the top fills it, a price never
// turns it negative, a count shown climbing never overshoots. The tables' limits and the checks
// of a saved progress use these same bounds, so any value that reads can be added, summed and
// shown. The fields stay plain ints, so saved files do not change.
#include <algorithm>
#include <climits>
#include <cmath>

/// The most any count but fuel holds.
inline constexpr int kMostCount = INT_MAX;
/// The most fuel the tank holds (overflow included): the largest count a float keeps to the unit.
inline constexpr int kMostFuel = 1 << 24;
/// The largest float that is not above kMostCount: a table's reward or target read as a float
/// converts to a count up to it.
inline constexpr float kMostFloatCount = 2147483520.0f;
static_assert(static_cast<double>(kMostFloatCount) <= kMostCount && static_cast<double>(kMostFloatCount) + 128 > kMostCount);

/// a + b held within [lo, hi] (b may be negative: a price taken off).
constexpr int SaturatingAdd(int a, long long b, int lo = INT_MIN, int hi = INT_MAX) {
  const long long sum = static_cast<long long>(a) + std::clamp<long long>(b, LLONG_MIN / 2, LLONG_MAX / 2);
  return static_cast<int>(std::clamp<long long>(sum, lo, hi));
}

/// A count after `amount` is added (or, negative, taken off): within 0 … kMostCount.
constexpr int AddCount(int count, long long amount) { return SaturatingAdd(count, amount, 0, kMostCount); }

/// Coins after `amount` is added (or, negative, paid).
constexpr int AddCoins(int coins, long long amount) { return AddCount(coins, amount); }

/// Fuel after `amount` is added (or, negative, used): within 0 … kMostFuel.
constexpr int AddFuelUnits(int fuel, long long amount) { return SaturatingAdd(fuel, amount, 0, kMostFuel); }

/// A float amount (a scene's coin value, a share of a reward) as whole units to add, cut toward
/// zero; no number counts as none, and a wild one stops where any count does.
inline long long WholeAmount(double amount) {
  if (std::isnan(amount)) return 0;
  return static_cast<long long>(std::clamp(amount, -4.0e18, 4.0e18));
}

/// The value a count-up from `from` to `to` shows at `progress` (0 … 1) of its way.
inline int CountUpAt(int from, int to, double progress) {
  const double way = static_cast<double>(static_cast<long long>(to) - from) * std::clamp(progress, 0.0, 1.0);
  return SaturatingAdd(from, WholeAmount(way), std::min(from, to), std::max(from, to));
}
