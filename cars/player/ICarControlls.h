#pragma once
// The car commands that the on-screen controls and the keyboard give.
class ICarControlls {
 public:
  virtual ~ICarControlls() = default;
  virtual void Accelerate(float direction) = 0;
  virtual void Rotate(float direction) = 0;
  virtual void Turbo(bool Use) = 0;
  virtual void Jump(bool Use) = 0;
  virtual void Fire() = 0;
};
