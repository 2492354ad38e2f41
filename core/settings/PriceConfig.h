#pragma once
// The price settings, asset "PriceConfigSettings": fuel, car unlocking, daily bonus, level gallery,
// social-login reward and timers.
#include <string>
#include <string_view>

class PriceConfig {
 public:
  /// Read by the fuel logic.
  class Energy {
   public:
    /// Fuel units of the four packs sold for coins, and their coin prices.
    int fuelPack1 = 0;
    int fuelPack2 = 0;
    int fuelPack3 = 0;
    int fuelPack4 = 0;
    int fuelPack1Price = 0;
    int fuelPack2Price = 0;
    int fuelPack3Price = 0;
    int fuelPack4Price = 0;
    /// Fuel charged per race start.
    int eachStart = 0;
    /// Minutes per refilled fuel unit.
    int restoreTime = 0;
    /// Barrel size (a social login adds 10).
    int maxValue = 0;

    template <class V>
    void Fields(V& v) {
      v("fuelPack1", fuelPack1);
      v("fuelPack2", fuelPack2);
      v("fuelPack3", fuelPack3);
      v("fuelPack4", fuelPack4);
      v("fuelPack1Price", fuelPack1Price);
      v("fuelPack2Price", fuelPack2Price);
      v("fuelPack3Price", fuelPack3Price);
      v("fuelPack4Price", fuelPack4Price);
      v("eachStart", eachStart);
      v("restoreTime", restoreTime);
      v("maxValue", maxValue);
    }
  };

  class CarPrices {
   public:
    int car2StarsToUnlock = 0;
    int car2CoinsToBuy = 0;

    template <class V>
    void Fields(V& v) {
      v("car2StarsToUnlock", car2StarsToUnlock);
      v("car2CoinsToBuy", car2CoinsToBuy);
    }
  };

  class DailyBonus {
   public:
    /// Text put before a reward amount.
    std::string amountPrefix;
    /// Coins for the first to fifth day in a row.
    int day1 = 0;
    int day2 = 0;
    int day3 = 0;
    int day4 = 0;
    int day5 = 0;
    /// Minutes: on a first run the last collection counts as one day ago plus this delay.
    int firstRewardDelay = 0;

    template <class V>
    void Fields(V& v) {
      v("amountPrefix", amountPrefix);
      v("day1", day1);
      v("day2", day2);
      v("day3", day3);
      v("day4", day4);
      v("day5", day5);
      v("firstRewardDelay", firstRewardDelay);
    }
  };

  class LevelsGallery {
   public:
    int location1BossCups = 0;
    int location2BossCups = 0;
    int location3BossCups = 0;
    int location4BossCups = 0;

    template <class V>
    void Fields(V& v) {
      v("location1BossCups", location1BossCups);
      v("location2BossCups", location2BossCups);
      v("location3BossCups", location3BossCups);
      v("location4BossCups", location4BossCups);
    }
  };

  class Facebook {
   public:
    std::string amountPrefix;
    /// Coins granted on the first social login.
    int FirstLoginReward = 0;

    template <class V>
    void Fields(V& v) {
      v("amountPrefix", amountPrefix);
      v("FirstLoginReward", FirstLoginReward);
    }
  };

  /// All in seconds but the percentage.
  class TimerSettings {
   public:
    /// Between free spins, and between video spins, of the wheel of fortune.
    int freeFortune = 0;
    int videoFortune = 0;
    /// How long a car discount won on the wheel lasts.
    int discountDragon = 0;
    int videoCoins = 0;
    int videoFuel = 0;
    /// Least time between two video bonuses of the result window.
    int resultBonusSeconds = 0;
    /// The result window's video bonus, in per cent of the race's coins.
    int resultBonusPercents = 20;

    template <class V>
    void Fields(V& v) {
      v("freeFortune", freeFortune);
      v("videoFortune", videoFortune);
      v("discountDragon", discountDragon);
      v("videoCoins", videoCoins);
      v("videoFuel", videoFuel);
      v("resultBonusSeconds", resultBonusSeconds);
      v("resultBonusPercents", resultBonusPercents);
    }
  };

  Energy energy;
  CarPrices carPrices;
  DailyBonus dailyBonus;
  LevelsGallery levelsGallery;
  Facebook facebook;
  TimerSettings timers;

  template <class V>
  void Fields(V& v) {
    v("energy", energy);
    v("carPrices", carPrices);
    v("dailyBonus", dailyBonus);
    v("levelsGallery", levelsGallery);
    v("facebook", facebook);
    v("timers", timers);
  }

  /// The asset, read on first use and kept for the run; blank (record defaults) when missing.
  static PriceConfig& instance();
  /// Forgets the kept asset (tests).
  static void Reset();
};
