#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "race/objects/IItemBase.h"

namespace engine {
class Collider2D;
class CollectionSprite;
class Rigidbody2D;
}  // namespace engine

class RocketsPool : public engine::Component {
 public:
  /// The live store of this scene, made on "RocketPool" when there is none.
  static RocketsPool& instance();

  void Init(float flyTime, float angularSpeed, float speed, float damage, const std::string& spriteName);
  void AddItemToStorage(int count);
  /// The body of the first rocket at rest; nullptr before Init or when all are in flight.
  engine::Rigidbody2D* GetRocket();
  /// The bodies of every rocket at rest, in storage order; empty before Init.
  std::vector<engine::Rigidbody2D*> GetRockets();
  static void SetSprite(const std::string& name, engine::CollectionSprite* sprite);
  /// Gives every rocket the stored damage and sprite (its arguments are not applied).
  void UpdateModuleValues(float damage, const std::string& name);

  float FlyTime = 10;
  float AngularSpeed = 1;
  float Speed = 100;
  std::string SpriteName = "game_rocket1";
  float Damage = 50;
  std::vector<IItemBase*> Storage;
  bool Inited = false;

  /// The rocket template the store is filled from.
  static constexpr const char* kTemplate = "Whizbang";
};
