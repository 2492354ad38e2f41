#pragma once
// The race's tutorial overlay, as far as the race reaches it: whether this race is the tutorial
// race (pack 1, level 1, its race tutorial not yet done).
class TutorialInterface {
 public:
  static bool isTutorial();
};
