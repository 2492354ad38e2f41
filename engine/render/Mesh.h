#pragma once
// A mesh: vertices (local to the object), triangles (three vertex indices each), texture
// coordinates (v counted upwards, 1 at the texture's top), optional vertex colours and normals,
// and its bounds. Setting the vertices recomputes the bounds; RecalculateBounds and
// RecalculateNormals do it on request. Triangles that name a missing vertex are refused (logged).
//
// MeshFilter holds an object's mesh (shared: a clone draws the same mesh); MeshRenderer draws it
// with its material. In content a MeshFilter may spell its mesh out:
//   { "type": "MeshFilter", "mesh": { "vertices": [[0,0],[1,0],[0,1]], "triangles": [0,1,2],
//                                     "uv": [[0,0],[1,0],[0,1]] } }
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh {
 public:
  std::string name;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices);
  /// The same, into the storage the mesh has (a mesh rewritten every step allocates nothing).
  void SetVertices(std::initializer_list<Vector3> vertices);
  const std::vector<int>& triangles() const { return triangles_; }
  void SetTriangles(std::vector<int> triangles);
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetUV(std::vector<Vector2> uv) { uv_ = std::move(uv); ++version_; }
  const std::vector<Color>& colors() const { return colors_; }
  void SetColors(std::vector<Color> colors) { colors_ = std::move(colors); ++version_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  void SetNormals(std::vector<Vector3> normals) { normals_ = std::move(normals); }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  /// Flat 2D meshes face the camera: every normal is (0, 0, -1).
  void RecalculateNormals();
  void Clear();
  /// Changes whenever the geometry does.
  unsigned version() const { return version_; }
  /// Counts, over every mesh, the changes of a mesh's vertices or bounds and of the mesh a filter
  /// holds: the bounds of mesh renderers worked out before hold while this stays.
  static uint64_t changes();
  static void CountChange();

  template <class V>
  void Fields(V& v) {
    CountChange();
    v("vertices", vertices_);
    v("triangles", triangles_);
    v("uv", uv_);
    v("colors", colors_);
  }

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<Vector3> normals_;
  Bounds bounds_{};
  unsigned version_ = 0;
};

/// A field that holds a shared mesh and reads one from content.
class MeshHandle {
 public:
  std::shared_ptr<Mesh> mesh;
  template <class V>
  void Fields(V& v) {
    if (!mesh) mesh = std::make_shared<Mesh>();
    mesh->Fields(v);
  }
};

class MeshFilter : public Component {
 public:
  /// The mesh (nullptr when there is none).
  // Made and freed, it finds or loses the renderer beside it its mesh.
  MeshFilter() { Mesh::CountChange(); }
  ~MeshFilter() override { Mesh::CountChange(); }

  const std::shared_ptr<Mesh>& mesh() const { return mesh_.mesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_.mesh = std::move(mesh);
    Mesh::CountChange();
  }

  void OnCreate() override;

  template <class V>
  void Fields(V& v) {
    Mesh::CountChange();
    v("mesh", mesh_);
  }

 private:
  MeshHandle mesh_;
};

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() { SetBoundsFrom(BoundsFrom::Meshes); }
  Bounds bounds() const override { return RectOrPosition(); }
  bool BoundsRect(Vector2& lo, Vector2& hi) const override;
  void Draw(RenderContext& context) override;
  void Prefetch() override { material().Prefetch(); }

  template <class V>
  void Fields(V& v) {
    RendererFields(v);
  }

 private:
  const Mesh* FindMesh() const;
  std::vector<RenderVertex> vertices_;
};

}  // namespace engine
