// Random changes to a small world (moves, parents, flags, layers, pictures, meshes, particles, clones,
// destroys, cameras; hooks that change what they are told of): the hooks, in their order, and isVisible of a
// run that draws every frame are those of one that draws none, and of one that draws now and then.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using render_test::RenderTest;

namespace {

// Plays seeded random edits on a world and checks visibility in two ways. The first test builds
// one text log per drawing mode: the hooks append a line through the shared pointer below as they
// fire, Run adds a line after each frame, and the logs are then compared line by line. The second
// test attaches no hooks and works out the expected answer from cameras, masks and bounds. The
// frame counter is shared too: Run sets it, and the hooks both print it and base their choices on
// it.
std::vector<std::string>* theLog = nullptr;
long long theFrame = 0;

// Keeps no state of its own. What a hook does follows only from the frame number and the object's
// name, so runs that get the same hooks in the same frames make the same changes.
class HookLog : public Component {
 public:
  void OnVisible() override {
    if (theLog) theLog->push_back(std::to_string(theFrame) + " V " + object().name());
    // The first matching divisor wins. For "o3" in frame 8, k is 8 + 2 * 3 + 51 (the character
    // '3') = 65, which 5 and 13 both divide, so the object moves 7 to the right and is not
    // destroyed.
    long long k = theFrame + static_cast<long long>(object().name().size()) * 3 + object().name().back();
    if (k % 5 == 0) object().transform().SetPosition(object().transform().position() + Vector3{7, 0, 0});
    else if (k % 7 == 0) { if (auto* r = object().GetComponent<Renderer>()) r->SetEnabled(false); }
    else if (k % 11 == 0) world().Destroy(object());
    else if (k % 13 == 0) world().DestroyImmediate(object());
  }
  void OnInvisible() override {
    if (theLog) theLog->push_back(std::to_string(theFrame) + " I " + object().name());
    // For "o4" in frame 0, k is 52, a multiple of 4, so the object jumps to (1, 1), close to where
    // CamA starts. In frame 2, k is 54, a multiple of 9 but not of 4, and the object is switched
    // off.
    long long k = theFrame + object().name().back();
    if (k % 4 == 0) object().transform().SetPosition({1, 1, 0});
    else if (k % 9 == 0) object().SetActive(false);
  }
  template <class V>
  void Fields(V&) {}
};
ENGINE_REGISTER_COMPONENT(HookLog);

// A right triangle with its corner at (x, 0) and both legs s long.
std::shared_ptr<Mesh> Tri(float x, float s) {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{x, 0, 0}, {x + s, 0, 0}, {x, s, 0}});
  mesh->SetTriangles({0, 1, 2});
  return mesh;
}

}  // namespace

class VisibilityDrawnOrNot : public RenderTest {
 protected:
  // Returns the log of one run of 400 frames. For a given seed the edits must not depend on
  // `drawing` or `ask`, or the logs could not be compared.
  std::vector<std::string> Run(unsigned seed, RenderSystem::Drawing drawing, bool ask) {
    ResetWorld();
    RenderSystem& pass = world().AddSystem<RenderSystem>(std::make_unique<NullBackend>(1280, 720));
    pass.SetDrawing(drawing);
    std::vector<std::string> log;
    theLog = &log;
    std::mt19937 rng(seed);
    // Asking for frames draws from a generator of its own. Taking those numbers from `rng` would
    // shift each later edit, and the asking run would no longer play the same world.
    std::mt19937 askRng(seed * 7919u);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    // Gives 0 to n - 1. n must be above zero, since the remainder by zero is undefined; that is
    // why an empty list is tested before an index is picked.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<Camera*> cams{&MakeCamera({0, 0, -10}, 5, "CamA"), &MakeCamera({30, 0, -10}, 3, "CamB")};
    cams[1]->SetDepth(1);
    // Entries are never taken out. A pick that finds a dead or dying object makes a new one
    // instead, which keeps the world populated while hooks and edits destroy things.
    std::vector<Ref<SceneObject>> objects;
    int made = 0;
    auto make = [&]() {
      std::string name = "o" + std::to_string(made++);
      int kind = pick(5);
      Transform* parent = nullptr;
      // About one object in three asks for a parent. If the pick has been destroyed, the pointer
      // stays null and the object gets no parent.
      if (!objects.empty() && pick(3) == 0)
        if (SceneObject* p = objects[pick(static_cast<int>(objects.size()))].get()) parent = &p->transform();
      SceneObject& o = world().CreateObject(name, parent);
      // The range in x takes in both cameras' starting places, 0 and 30, so objects begin inside,
      // between and outside the views.
      o.transform().SetPosition({uni(-20, 40), uni(-8, 8), 0});
      if (kind == 0) o.AddComponent<SpriteRenderer>()->SetSprite(pick(2) ? "red" : "halves");
      else if (kind == 1) o.AddComponent<CollectionSprite>()->SetSprite(nullptr, pick(2) ? "red" : "halves");
      else if (kind == 2) o.AddComponent<SlicedSprite>()->SetSprite(nullptr, "red");
      else if (kind == 3) {
        o.AddComponent<MeshFilter>()->SetMesh(Tri(0, uni(0.2f, 3)));
        o.AddComponent<MeshRenderer>();
      } else {
        // Particles that come and go, flying out of view and back.
        auto* p = o.AddComponent<ParticleSystem>();
        p->emissionRate = uni(0, 4);
        p->startLifetime = uni(0.1f, 1.5f);
        p->startSpeed = uni(0, 30);
        p->gravityModifier = uni(-2, 2);
        p->startSize = p->endSize = uni(0.1f, 3);
        p->worldSpace = pick(2) == 0;
      }
      o.AddComponent<HookLog>();
      objects.emplace_back(&o);
    };
    for (int i = 0; i < 14; ++i) make();
    for (int frame = 0; frame < 400; ++frame) {
      // Set before the edits, so a hook fired by an edit and one fired while the frame runs both
      // use this frame's number.
      theFrame = frame;
      int ops = pick(4);
      for (int k = 0; k < ops; ++k) {
        int op = pick(26);
        SceneObject* o = objects.empty() ? nullptr : objects[pick(static_cast<int>(objects.size()))].get();
        if (!o || o->destroying()) {
          make();
          continue;
        }
        // May be null, as case 13 destroys renderers. A dynamic_cast of null gives null, so cases
        // 8, 9 and 25 then pass over their renderer branches; case 9 can still reach the mesh
        // filter.
        Renderer* r = o->GetComponent<Renderer>();
        switch (op) {
          case 0: o->transform().SetPosition({uni(-20, 40), uni(-8, 8), 0}); break;
          case 1:
            o->transform().SetLocalPosition(o->transform().localPosition() + Vector3{uni(-3, 3), uni(-1, 1), 0});
            break;
          case 2: o->transform().SetLocalScale({uni(0.2f, 4), uni(0.2f, 4), 1}); break;
          case 3: o->transform().SetRotation(uni(0, 360)); break;
          case 4: {
            SceneObject* p = objects[pick(static_cast<int>(objects.size()))].get();
            // Picking the object itself, a dead one or a dying one detaches the object from its
            // parent instead.
            o->transform().SetParent(p && p != o && !p->destroying() ? &p->transform() : nullptr, pick(2) == 0);
            break;
          }
          case 5: if (r) r->SetEnabled(!r->enabled()); break;
          case 6: o->SetActive(!o->activeSelf()); break;
          case 7: o->SetLayer(o->layer() == 0 ? 5 : 0); break;
          case 8:
            if (auto* s = dynamic_cast<SpriteRenderer*>(r)) s->SetSprite(pick(2) ? "red" : "halves");
            else if (auto* c = dynamic_cast<CollectionSprite*>(r)) c->SetSprite(pick(2) ? "red" : "halves");
            break;
          case 9:
            if (auto* s = dynamic_cast<SpriteRenderer*>(r)) {
              s->SetDrawMode(pick(2) ? SpriteDrawMode::Sliced : SpriteDrawMode::Simple);
              s->SetSize({uni(0.1f, 6), uni(0.1f, 3)});
            } else if (auto* c = dynamic_cast<SlicedSprite*>(r)) {
              c->SetDimensions({uni(10, 600), uni(10, 300)});
              c->SetAnchor({uni(0, 1), uni(0, 1)});
            } else if (auto* c2 = dynamic_cast<CollectionSprite*>(r)) {
              // Both ranges cross zero, so the sprite can be mirrored as well as resized.
              c2->SetScale({uni(-4, 4), uni(-3, 3), 1});
            } else if (auto* f = o->GetComponent<MeshFilter>()) {
              // Half the time the filter gets another mesh. Otherwise the mesh it already holds is
              // edited in place, a change of bounds that comes with no call on the filter or the
              // renderer.
              if (pick(2)) f->SetMesh(Tri(uni(-3, 3), uni(0.2f, 5)));
              else if (f->mesh()) f->mesh()->SetVertices({{uni(-5, 5), 0, 0}, {uni(-5, 5), 2, 0}, {0, uni(-5, 5), 0}});
            }
            break;
          case 10: world().Destroy(*o); break;
          case 11: world().DestroyImmediate(*o); break;
          case 12: {
            SceneObject* c = world().Clone(*o, Vector3{uni(-20, 40), uni(-8, 8), 0}, 0.0f);
            if (c) {
              // The new name matters: hooks choose by the name's length and last character, and
              // log lines tell objects apart by name alone.
              c->SetName("o" + std::to_string(made++));
              objects.emplace_back(c);
            }
            break;
          }
          case 13: if (r) world().Destroy(*r); break;
          case 14: {
            Camera* cam = cams[pick(2)];
            cam->transform().SetPosition({uni(-10, 35), uni(-5, 5), -10});
            break;
          }
          case 15: cams[pick(2)]->SetOrthographicSize(uni(1, 9)); break;
          // ~(1u << 5) clears bit 5 only, so that camera leaves out layer 5, the layer case 7
          // switches objects to and from; ~0u takes in all layers.
          case 16: cams[pick(2)]->SetCullingMask(pick(2) ? ~0u : ~(1u << 5)); break;
          case 17: { Camera* cam = cams[pick(2)]; cam->SetEnabled(!cam->enabled()); break; }
          case 18: make(); break;
          // Leaves the MeshRenderer without its filter until case 20 happens to give the object a
          // new one.
          case 19: if (auto* f = o->GetComponent<MeshFilter>()) world().Destroy(*f); break;
          case 20:
            if (!o->GetComponent<MeshFilter>() && o->GetComponent<MeshRenderer>())
              o->AddComponent<MeshFilter>()->SetMesh(Tri(0, 2));
            break;
          // Adds a second renderer beside the one the object has, so one object can carry several.
          case 21: if (r) { auto* s = o->AddComponent<SpriteRenderer>(); s->SetSprite("red"); } break;
          case 22: Sprites::Reset(); break;
          case 23: o->ReplaceTransform(std::make_unique<Transform>()); break;
          case 24:
            // Changes whether the child is active in the hierarchy without touching the child
            // itself.
            if (Transform* p = o->transform().parent()) p->object().SetActive(!p->object().activeSelf());
            break;
          case 25:
            if (auto* p = dynamic_cast<ParticleSystem*>(r)) {
              switch (pick(8)) {
                case 0: p->Emit(1 + pick(4)); break;
                case 1: p->Clear(false); break;
                case 2: p->Stop(false, pick(2) == 0); break;
                case 3: p->Pause(false); break;
                case 4: p->Play(false); break;
                case 5: p->Simulate(uni(0, 1), false, pick(2) == 0); break;
                case 6: p->startSize = p->endSize = uni(0.1f, 14); break;  // plain fields: paused ones too
                default: p->worldSpace = !p->worldSpace; break;
              }
            }
            break;
          default: break;
        }
      }
      // With `ask` false the generator is not even called. With it true, about one frame in nine
      // is asked for, just before it runs.
      if (ask && askRng() % 9 == 0) pass.AskForFrame();
      RunFrames(1);
      std::string seen = std::to_string(frame) + " seen";
      world().ForEachObject(
          [&](SceneObject& so) {
            // Goes through all components, not just the first renderer, so an object with two
            // visible renderers is named twice in the line.
            for (const auto& c : so.components())
              if (auto* rr = dynamic_cast<Renderer*>(c.get()); rr && rr->isVisible()) seen += " " + so.name();
          },
          true);
      // Written even when nothing is visible, so each frame leaves at least one line in the log.
      log.push_back(seen);
    }
    // `log` is local to this run. Hooks that fire later, such as while the next ResetWorld clears
    // this world, must find null here and not a vector that is gone.
    theLog = nullptr;
    return log;
  }
};

TEST_F(VisibilityDrawnOrNot, RandomChangesGetTheSameHooksAndVisibility) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::vector<std::string> drawn = Run(seed, RenderSystem::Drawing::EveryFrame, false);
    std::vector<std::string> none = Run(seed, RenderSystem::Drawing::WhenAsked, false);
    std::vector<std::string> some = Run(seed, RenderSystem::Drawing::WhenAsked, true);
    // Equal sizes are asserted first, as the loop indexes both logs by the same i. The first
    // differing line ends the test; since hooks change the world, lines after it could differ
    // merely as a consequence.
    ASSERT_EQ(drawn.size(), none.size());
    for (size_t i = 0; i < drawn.size(); ++i) ASSERT_EQ(drawn[i], none[i]) << "line " << i;
    ASSERT_EQ(drawn.size(), some.size());
    for (size_t i = 0; i < drawn.size(); ++i) ASSERT_EQ(drawn[i], some[i]) << "line " << i;
  }
}

// Without hooks that change anything, isVisible after each frame is a fresh look: enabled on an
// active object and inside the view of a camera whose mask holds its layer. Random switches on and
// off (the renderer, its object, a parent), moves, scales, turns, new parents, layers and particles,
// drawing every frame or none: the kept lists and bounds must never lag.
TEST_F(VisibilityDrawnOrNot, KeptListsAndBoundsMatchAFreshLookEveryFrame) {
  for (auto drawing : {RenderSystem::Drawing::EveryFrame, RenderSystem::Drawing::WhenAsked}) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(seed);
      ResetWorld();
      world().AddSystem<RenderSystem>(std::make_unique<NullBackend>(1280, 720)).SetDrawing(drawing);
      std::mt19937 rng(seed);
      auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
      auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
      std::vector<Camera*> cams{&MakeCamera({0, 0, -10}, 5, "CamA"), &MakeCamera({30, 0, -10}, 3, "CamB")};
      // Only CamB leaves out layer 5, so an object moved to that layer can still be seen by CamA.
      cams[1]->SetCullingMask(~(1u << 5));
      // Plain pointers will do because nothing in this test destroys an object or a renderer
      // before the next ResetWorld. An edit that destroys would need Refs, as in Run.
      std::vector<Renderer*> renderers;
      for (int i = 0; i < 24; ++i) {
        // pick(i) gives 0 to i - 1, an earlier object; testing i > 0 first keeps pick from being
        // called with zero.
        Transform* parent = i > 0 && pick(3) == 0 ? &renderers[pick(i)]->transform() : nullptr;
        SceneObject& o = world().CreateObject("o" + std::to_string(i), parent);
        o.transform().SetPosition({uni(-20, 40), uni(-8, 8), 0});
        if (pick(3) == 0) {
          auto* p = o.AddComponent<ParticleSystem>();
          p->startSpeed = uni(0, 20);
          p->startLifetime = uni(0.1f, 1);
          renderers.push_back(p);
        } else {
          auto* s = o.AddComponent<SpriteRenderer>();
          s->SetSprite("red");
          renderers.push_back(s);
        }
      }
      for (int frame = 0; frame < 300; ++frame) {
        for (int k = pick(4); k > 0; --k) {
          Renderer& r = *renderers[pick(static_cast<int>(renderers.size()))];
          Transform& t = r.transform();
          switch (pick(9)) {
            case 0: r.SetEnabled(!r.enabled()); break;
            case 1: r.object().SetActive(!r.object().activeSelf()); break;
            case 2: if (Transform* p = t.parent()) p->object().SetActive(!p->object().activeSelf()); break;
            case 3: t.SetLocalPosition(t.localPosition() + Vector3{uni(-6, 6), uni(-2, 2), 0}); break;
            case 4: t.SetLocalScale({uni(0.2f, 5), uni(0.2f, 5), 1}); break;
            case 5: t.SetLocalRotation(uni(0, 360)); break;
            case 6: {
              Transform* p = &renderers[pick(static_cast<int>(renderers.size()))]->transform();
              // A parent taken from below `t` would close a loop in the hierarchy, so `t` loses
              // its parent instead.
              t.SetParent(p->IsChildOf(t) ? nullptr : p, pick(2) == 0);
              break;
            }
            case 7: r.object().SetLayer(r.object().layer() == 0 ? 5 : 0); break;
            default: cams[pick(2)]->transform().SetPosition({uni(-10, 35), uni(-5, 5), -10}); break;
          }
        }
        RunFrames(1);
        for (Renderer* r : renderers) {
          // One camera is enough. For layer 5, CamB's mask shifted right by 5 ends in a 0 bit, so
          // CamB does not count whatever the bounds. `& 31` keeps the shift within the mask's 32
          // bits. Whether a camera is enabled is not asked, as no edit here switches one off;
          // adding such an edit means adding that check.
          bool fresh = false;
          if (r->enabled() && r->object().activeInHierarchy())
            for (Camera* cam : cams)
              fresh = fresh || ((cam->cullingMask() >> (r->object().layer() & 31) & 1) &&
                                r->bounds().Intersects2D(cam->worldRect()));
          ASSERT_EQ(r->isVisible(), fresh) << r->object().name() << " frame " << frame;
        }
      }
    }
  }
}
