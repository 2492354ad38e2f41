#pragma once
// A tank of some value between bounds, with an overflow above the upper bound: the fuel barrel.
// Taking from it empties the overflow first; adding beyond the maximum fills the overflow.
#include <functional>

namespace Car2DCompomentsNamespace {

class cBarrel {
 public:
  /// Told the fill ratio volume / maxVolume after each write of Volume.
  std::function<void(float)> callback;
  float minVolume = 0;
  float maxVolume = 0;
  float volume = 0;
  float overVolume = 0;

  /// Everything in the tank, overflow included.
  float Volume() const { return volume + overVolume; }
  /// Sets the bounded part as it is (no clamping); the overflow stays.
  void SetVolume(float value) {
    volume = value;
    if (callback) callback(volume / maxVolume);
  }
  /// Takes `value` out (or, negative, puts it in) and returns the total less the new bounded part;
  /// the total never drops below minVolume.
  float Use(float value) {
    const float total = volume + overVolume;
    const float left = total - value;
    overVolume = left > maxVolume ? left - maxVolume : 0;
    SetVolume(left < minVolume ? minVolume : left > maxVolume ? maxVolume : left);
    return total - volume;
  }
  /// Adds `value`; what goes beyond maxVolume goes into the overflow.
  void Restore(float value) { Use(-value); }
};

}  // namespace Car2DCompomentsNamespace
