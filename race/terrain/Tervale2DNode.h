#pragma once
// One piece of a track's ground: four Bezier control points become a filled band (the object's
// mesh) and, on segments, an edge collider along the band's upper edge on which the cars drive.
// Decorations ("Tervale2DDeko", children of a segment) are the same component without a collider:
// thinner bands drawn over the ground.
//
// The geometry is built once, when the component is created; the circle destruction of the
// terrain manager lowers upper points and calls UpdateMesh. The static helpers are the pure steps
// of the build, so the shapes can be checked without a world.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"

/// How the lower edge of a band is formed.
enum class GroundStyle { STRAIGHT, BEZIER, PIPE };
/// How texture coordinates are formed.
enum class TextureStyle { STRETCH, CONSTANT };

ENGINE_ENUM(GroundStyle, STRAIGHT, BEZIER, PIPE);
ENGINE_ENUM(TextureStyle, STRETCH, CONSTANT);

class Tervale2DManager;

class Tervale2DNode : public engine::Component {
 public:
  bool ignoreShadow = false;
  /// Control points, relative to the object's position (its rotation and scale are not applied).
  engine::Vector3 p1, p2, p3, p4;
  engine::Vector3 worldP1, worldP2, worldP3, worldP4;
  /// Bezier steps along the curve.
  int elementNumber = 10;
  float textureRepeatWidth = 1.0f;
  float textureRepeatHeight = 1.0f;
  /// Thickness (BEZIER, PIPE) or depth of the flat bottom below height 0 (STRAIGHT), world units.
  float segmentHeight = 100.0f;
  bool groundCollider = true;
  bool snapToParent = false;
  GroundStyle groundStyle = GroundStyle::BEZIER;
  TextureStyle textureStyle = TextureStyle::STRETCH;
  /// The upper edge and the lower edge in world coordinates, one lower point per upper point.
  std::vector<engine::Vector3> physicsVertices;
  std::vector<engine::Vector3> groundVertices;
  std::vector<engine::Vector3> meshVertices;
  engine::Ref<engine::MeshFilter> meshFilter;
  std::shared_ptr<engine::Mesh> mesh;
  /// The terrain manager; nothing sets or reads it (the manager finds the nodes itself).
  Tervale2DManager* tervale2DManager = nullptr;
  bool updateToggle = true;
  /// Takes part in the terrain manager's circle destruction.
  bool destrucible = false;
  std::string sortingLayer = "Ground";
  int sortingOrder = 0;

  void OnCreate() override { calculateMesh(); }

  /// Builds upper edge, lower edge, mesh, texture coordinates and (with groundCollider) the collider.
  /// A segment whose p1.x equals p4.x, or with fewer than one element, is refused with an error.
  void calculateMesh();
  /// Rebuilds mesh, texture coordinates and collider from the current upper and lower edges.
  void UpdateMesh();
  void CalculateUVs();
  void makeCollider();

  /// The upper edge through world points P1..P4 in n steps: n + 2 points, P1 itself first (its z
  /// kept), then the curve at t = k / n with z `z`. The first point therefore occurs twice.
  static std::vector<engine::Vector3> calculatePhysicVertices(engine::Vector3 P1, engine::Vector3 P2,
                                                              engine::Vector3 P3, engine::Vector3 P4, int n,
                                                              float z);
  /// The cubic Bezier point at t through four points given by their x and y; its z is the
  /// object's own.
  engine::Vector3 getBezierCoordinates(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                       float y4, float t) const;
  /// The same through four points' x and y (their z plays no part).
  engine::Vector3 getBezierCoordinates(engine::Vector3 P1, engine::Vector3 P2, engine::Vector3 P3,
                                       engine::Vector3 P4, float t) const;
  /// The first array followed by the second. Nothing calls it.
  static std::vector<engine::Vector2> CombineVector2Arrays(const std::vector<engine::Vector2>& first,
                                                           const std::vector<engine::Vector2>& second);
  /// The lower edge below `upper` for a style: STRAIGHT flat at -h, BEZIER h below, PIPE h across
  /// the curve.
  static std::vector<engine::Vector3> LowerEdge(const std::vector<engine::Vector3>& upper, GroundStyle style,
                                                float h, float z);
  /// Mesh vertices (upper and lower points alternating, relative to `position`) and triangles.
  static void BandMesh(const std::vector<engine::Vector3>& upper, const std::vector<engine::Vector3>& lower,
                       engine::Vector3 position, std::vector<engine::Vector3>& vertices, std::vector<int>& triangles);
  /// One texture coordinate per mesh vertex.
  static std::vector<engine::Vector2> UVs(const std::vector<engine::Vector3>& vertices, TextureStyle style,
                                          float repeatWidth, float repeatHeight, float p1x, float p4x,
                                          engine::Vector3 position);

 private:
  /// The cubic Bezier point at t with the given z.
  static engine::Vector3 BezierPoint(engine::Vector3 P1, engine::Vector3 P2, engine::Vector3 P3, engine::Vector3 P4,
                                     float t, float z);

 public:
  template <class V>
  void Fields(V& v) {
    v("ignoreShadow", ignoreShadow);
    v("p1", p1);
    v("p2", p2);
    v("p3", p3);
    v("p4", p4);
    v("worldP1", worldP1);
    v("worldP2", worldP2);
    v("worldP3", worldP3);
    v("worldP4", worldP4);
    v("elementNumber", elementNumber);
    v("textureRepeatWidth", textureRepeatWidth);
    v("textureRepeatHeight", textureRepeatHeight);
    v("segmentHeight", segmentHeight);
    v("groundCollider", groundCollider);
    v("snapToParent", snapToParent);
    v("groundStyle", groundStyle);
    v("textureStyle", textureStyle);
    v("updateToggle", updateToggle);
    v("destrucible", destrucible);
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
  }
};
