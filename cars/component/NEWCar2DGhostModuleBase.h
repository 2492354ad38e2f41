#pragma once
// The ghost recorder component: the plain ghost's record (format, key, choice of record, look
// event) stepped once per physics step on this component, whatever the time scale, for as long
// as the module is inited; while it is disabled it waits. It starts playing nothing, not recording.
#include <string>
#include <vector>

#include "cars/component/NEWCar2DModuleBase.h"
#include "cars/ghost/Car2DGhostModuleBase.h"

class NEWCar2DGhostModuleBase : public NEWCar2DModuleBase {
 public:
  using GhostSkin = Car2DGhostModuleBase::GhostSkin;

  NEWCar2DGhostModuleBase() { record.isWrite = false; }

  /// The record and its state, as the plain ghost keeps them.
  Car2DGhostModuleBase record;

  void onModuleEnable() override {}
  void onModuleInited() override {}
  void Init(const std::vector<engine::Ref<engine::Transform>>& wheels, engine::Transform* body, const std::string& key,
            int engine, int nitro, int armour, int wheel, int absorber, const std::vector<int>& rams, int decal, int color);
  void StartPlay();
  void StartRecording();
  void Pause() { SetModuleEnabled(false); }
  void Resume() { SetModuleEnabled(true); }
  /// Stores the record after t seconds of scaled time, unless the component goes first.
  void SaveRecord(float t);
  void SaveRecord() { record.SaveRecord(); }
  GhostSkin& GhostSkinEvent() { return record.GhostSkinEvent; }

  template <class V>
  void Fields(V&) {}

 private:
  engine::Routine UpdateModule();
  engine::Routine SaveLater(float t);
  engine::RoutineHandle step_;
};
