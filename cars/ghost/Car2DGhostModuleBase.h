#pragma once
// The ghost: on the raced car it records the body's position and angle once per rendered frame
// and stores the run in the settings store, one entry per level; on the ghost copy it reads the
// run back and replays it frame by frame.
//
// The entry's key is pack "_" level "_" car number; its value is the header (engine, nitro,
// armour, wheel, absorber, the ram parts as digits of their entries + 1, decal + 1, colour; space
// separated), a space, then every frame as "x y angle|" with x and y to two decimals and the angle
// (0 to 360) whole. Numbers are always written and read with a point as the decimal mark.
#include <string>
#include <vector>

#include "cars/modules/Car2DModuleBase.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"

class IGhostModule {
 public:
  virtual ~IGhostModule() = default;
  virtual void Init(const std::vector<engine::Ref<engine::Transform>>& wheels, engine::Transform* body, const std::string& key,
                    int engine, int nitro, int armour, int wheel, int absorber, const std::vector<int>& rams, int decal,
                    int color) = 0;
  virtual void SaveRecord() = 0;
};

class Car2DGhostModuleBase : public Car2DModuleBase, public IGhostModule {
 public:
  /// BodyType, WheelsType, TurboType, EngineType, AbsorsType, TuningType, PaintType, color.
  using GhostSkin = engine::Event<int, int, int, int, int, const std::vector<int>&, int, int>;

  /// The store key of the run of `car` on level `level` of pack `pack` ("2_7_0").
  static std::string RecordKey(int pack, int level, int car) {
    return std::to_string(pack) + "_" + std::to_string(level) + "_" + std::to_string(car);
  }

  std::vector<engine::Ref<engine::Transform>> Wheels;
  char _separator = ' ';
  char _separatorS = '|';
  std::string _recordName;
  std::string _alllineReaded;
  std::vector<std::string> _lineReaded = std::vector<std::string>(10000);
  std::vector<std::string> _arraySplited;
  std::string tempShadowCar;
  std::string tempShadow;
  /// Recording (true) or playing (false).
  bool isWrite = true;
  engine::Ref<engine::Transform> Body;
  bool Inited = false;
  bool Enabled = false;
  std::vector<std::string> shadowList;
  /// Playback position (piece index).
  int i = 0;
  /// Wheel turn per played frame, degrees.
  float rotZ = -10;
  GhostSkin GhostSkinEvent;

  void Init(const std::vector<engine::Ref<engine::Transform>>& wheels, engine::Transform* body, const std::string& key,
            int engine, int nitro, int armour, int wheel, int absorber, const std::vector<int>& rams, int decal,
            int color) override;
  void StartRecording();
  /// Plays the level's record; false when there is none that reads.
  bool StartPlay();
  /// Stores the record after t seconds of scaled time (on the host: not when the scene ends first).
  void SaveRecord(float t);
  void SaveRecord() override;
  /// Puts the record as recorded so far into the store without saving it (the caller's commit
  /// saves it); false when there is nothing to record.
  bool WriteRecord();
  void Pause() { Enabled = false; }
  void Resume() { Enabled = true; }

  /// Reads the stored record of this level (any car digit) and tells GhostSkinEvent its look;
  /// false when there is none, or when one of its poses reads as no finite number (nan, inf): such
  /// a record is refused whole, with one warning.
  bool LoadRecord();
  /// One frame's work: records the body, or shows the next played frame; false when it ends.
  bool StepFrame();
  /// One frame as recorded: "x y angle|".
  static std::string FormatFrame(engine::Vector2 position, float degrees);

  template <class V>
  void Fields(V&) {}

 private:
  static engine::Routine UpdateModule(Car2DGhostModuleBase* self, std::weak_ptr<void> alive);
  static engine::Routine SaveLater(Car2DGhostModuleBase* self, std::weak_ptr<void> alive, float t);
  /// Shows piece `piece`; false when a field does not read as a number.
  bool Play(int piece);
  /// The key with its last character (the car digit) replaced.
  std::string KeyForCar(char digit) const;
};
