#pragma once
// Sums of money and fuel that stop at the most the game can hold instead of wrapping round: a
// reward on a purse near the top fills it, it never turns the purse negative.
#include <algorithm>
#include <climits>

/// a + b held within [lo, hi] (b may be negative: a price taken off).
constexpr int SaturatingAdd(int a, long long b, int lo = INT_MIN, int hi = INT_MAX) {
  const long long sum = static_cast<long long>(a) + std::clamp<long long>(b, LLONG_MIN / 2, LLONG_MAX / 2);
  return static_cast<int>(std::clamp<long long>(sum, lo, hi));
}

/// Coins after `amount` is added (or, negative, paid): within 0 … INT_MAX.
constexpr int AddCoins(int coins, long long amount) { return SaturatingAdd(coins, amount, 0, INT_MAX); }
