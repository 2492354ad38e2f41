#pragma once
// Base targets, growth factors and rewards of the daily, weekly and monthly challenges, asset
// "ChallengesConfig".

class ChallengesConfig {
 public:
  /// Base targets.
  class Currency {
   public:
    int SaltoColl = 0;  ///< flips
    int KilsColl = 0;   ///< kills
    int CoinsColl = 0;  ///< coins
    int DistansMetr = 0;
    int CubkiColl = 0;  ///< race wins

    template <class V>
    void Fields(V& v) {
      v("SaltoColl", SaltoColl);
      v("KilsColl", KilsColl);
      v("CoinsColl", CoinsColl);
      v("DistansMetr", DistansMetr);
      v("CubkiColl", CubkiColl);
    }
  };

  /// Growth per location step, and the weekly and monthly factors.
  class coeff {
   public:
    float LocationCoeff = 0;
    float WeeklyCoeff = 0;
    float MonthCoeff = 0;

    template <class V>
    void Fields(V& v) {
      v("LocationCoeff", LocationCoeff);
      v("WeeklyCoeff", WeeklyCoeff);
      v("MonthCoeff", MonthCoeff);
    }
  };

  /// Base rewards: daily coins, fuel, spins, weekly coins, monthly coins.
  class Reward {
   public:
    float Coins = 0;
    float Fuel = 0;
    float Spins = 0;
    float CoinsW = 0;
    float CoinsM = 0;

    template <class V>
    void Fields(V& v) {
      v("Coins", Coins);
      v("Fuel", Fuel);
      v("Spins", Spins);
      v("CoinsW", CoinsW);
      v("CoinsM", CoinsM);
    }
  };

  Currency Kilcist;
  coeff Coefficient;
  Reward reward;

  template <class V>
  void Fields(V& v) {
    v("Kilcist", Kilcist);
    v("Coefficient", Coefficient);
    v("reward", reward);
  }

  /// The asset, read on first use and kept for the run; all zero when missing.
  static ChallengesConfig& instance();
  /// Forgets the kept asset (tests).
  static void Reset();
};
