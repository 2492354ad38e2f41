#pragma once
// A pool of water between hills. The designer's rectangle is trimmed to the banks where the
// terrain meets the water line; the surface is a row of columns on springs that bob and pass
// waves to their neighbours, drawn as a thin line over one mesh strip per column pair reaching
// down to the ground. A trigger column per strip splashes when a body falls in, and every body in
// the water is held back by a drag.
//
// The simulation steps with the physics; a water narrower than one column is not built. The strips
// and the line are drawing alone: each step keeps the strips' lower edge (the ground, cast again
// only where it may have changed), and they are refitted from it in frames that are drawn.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class Water : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> Body;
  std::vector<float> xpositions;
  std::vector<float> ypositions;
  std::vector<float> velocities;
  std::vector<float> accelerations;
  std::vector<engine::Ref<engine::SceneObject>> meshobjects;
  std::vector<engine::Ref<engine::SceneObject>> colliders;
  std::vector<std::shared_ptr<engine::Mesh>> meshes;
  /// Template of the splash effect.
  std::string splash;
  /// Material of the surface line.
  engine::Material mat;
  /// Template of a strip: a mesh holder and a renderer.
  std::string watermesh;
  /// Columns per world unit of width.
  float Detalization = 5;
  std::string SortingLayer = "Forward";
  int SortingOrder = 10;
  /// The designer rectangle, relative to the object: left edge, width, water line, bottom.
  float _Left = -10;
  float _Width = 20;
  float _Top = 0;
  float _Bottom = -3;
  /// Strength of the drag on bodies in the water.
  float Frequency = 10;
  /// Divisor of a splash's strength.
  float Density = 100;
  static constexpr float springconstant = 0.02f;
  static constexpr float damping = 0.04f;
  static constexpr float spread = 0.05f;
  static constexpr float z = -1;
  float baseheight = 0;
  float left = 0;
  float bottom = 0;
  bool Inited = false;

  /// Builds the water from the designer rectangle, trimmed to the banks.
  void SpawnWater();
  /// Builds columns, strips and triggers over a world area.
  void SpawnWater(float Left, float Width, float Top, float Bottom);
  /// Where the water's left and right ends meet something, looking right and left from `pos`.
  float LeftPoint(engine::Vector2 pos) const;
  float RightPoint(engine::Vector2 pos) const;
  /// The ground's height below a point, or the rectangle's bottom when there is none.
  float GroundHeight(engine::Vector2 pos) const;
  /// Kicks the column nearest to world x `xpos`, with a splash effect.
  void Splash(float xpos, float velocity);
  /// Refits the strips and the surface line to the last physics step (as refitting them at every
  /// step would have left them); done in each frame that draws pixels.
  void UpdateMeshes();

  /// The column a splash at `xpos` kicks, or -1 outside the water.
  int SplashIndex(float xpos) const;
  /// One step of the springs and the spreading, without the meshes.
  void StepColumns();

  /// Built at the latest when it starts; the race set-up builds every pool before it switches the
  /// far terrain off, so that each finds its banks.
  void OnStart() override {
    if (!Inited) SpawnWater();
  }
  void OnPhysicsStep() override;
  void OnLateFrame() override;
  void OnTriggerStay(engine::Collider2D& other) override;

  template <class V>
  void Fields(V& v) {
    v("splash", splash);
    v("mat", mat);
    v("watermesh", watermesh);
    v("Detalization", Detalization);
    v("SortingLayer", SortingLayer);
    v("SortingOrder", SortingOrder);
    v("_Left", _Left);
    v("_Width", _Width);
    v("_Top", _Top);
    v("_Bottom", _Bottom);
    v("Frequency", Frequency);
    v("Density", Density);
  }

 private:
  // The strips' lower edge at each column after the last step and after the one before (the
  // surface at both ends, the ground between): the strips' tops and the line never go below the
  // edge of the step before.
  void KeepFloor();

  std::vector<float> floor_, floorBefore_;
  // Each column's height after its spring update of the last step: where the line shows it.
  std::vector<float> lineHeights_;
  // Per column: its ground cast met no moving body, so it holds while nothing static changes
  // (floorVersion_), no moving body comes onto the ray and the ray stays where it was cast
  // (floorTop_ down by floorReach_, floorMiss_ where it meets nothing).
  std::vector<char> floorSettled_;
  uint64_t floorVersion_ = 0;
  float floorTop_ = 0;
  float floorReach_ = 0;
  float floorMiss_ = 0;
  bool refit_ = false;  // stepped since the strips were last refitted
  std::vector<float> leftDeltas_, rightDeltas_;
};
