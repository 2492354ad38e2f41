// Input state: scripted and injected touches, keys and tilt reach Input at the start of their
// frame; window events (SDL with the dummy video driver) become touches, keys and app events.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

/// Records what Input reports each frame, and the app events it hears.
class InputProbe : public Component {
 public:
  // One entry per frame, so frame N of a script, counted from 1, is at index N - 1. The same goes
  // for escapeDown; focus and pause grow only when an event arrives.
  std::vector<std::vector<Touch>> touches;
  std::vector<bool> escapeDown;
  std::vector<bool> focus;
  std::vector<bool> pause;
  void OnFrame() override {
    touches.push_back(Input::touches());
    escapeDown.push_back(Input::GetKeyDown(KeyCode::Escape));
  }
  void OnAppFocus(bool f) override { focus.push_back(f); }
  void OnAppPause(bool p) override { pause.push_back(p); }
};

// A world with an input system, a screen and a probe. Tests feed input through input(), run
// frames, then read either what the probe recorded or Input itself, which shows the last frame
// run.
class InputTest : public testing_support::EngineTest {
 protected:
  InputTest() : input_(InputSystem::Of(world())) {
    // Positions need the screen height: scripts and window events count y from the top, Input from
    // the bottom.
    world().AddSystem<RenderSystem>();  // a 1280 × 720 screen
    probe_ = world().CreateObject("Probe").AddComponent<InputProbe>();
  }
  InputSystem& input() { return input_; }
  InputProbe& probe() { return *probe_; }

 private:
  InputSystem& input_;
  // Belongs to the object in the world; the fixture only looks at it.
  InputProbe* probe_;
};

// Parses a script whose lines each start with the frame they act in. If the text is wrong, the
// parser's own message appears in the test output.
InputScript Script(const std::string& text) {
  std::string error;
  auto script = InputScript::Parse(text, error);
  EXPECT_TRUE(script) << error;
  return *script;
}

}  // namespace

TEST_F(InputTest, AScriptedTapIsDownInItsFrameAndUpInTheNext) {
  InputScript script = Script("2 tap 100 20\n");
  // The system is given the address of a local, so the script has to stay alive while the frames
  // run.
  input().SetScript(&script);
  RunFrames(4);
  const auto& frames = probe().touches;
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_TRUE(frames[0].empty());
  ASSERT_EQ(frames[1].size(), 1u);
  EXPECT_EQ(frames[1][0].phase, TouchPhase::Began);
  EXPECT_EQ(frames[1][0].fingerId, 0);
  // 720 - 20 = 700.
  EXPECT_EQ(frames[1][0].position, (Vector2{100, 700}));  // from the bottom left
  ASSERT_EQ(frames[2].size(), 1u);
  EXPECT_EQ(frames[2][0].phase, TouchPhase::Ended);
  EXPECT_TRUE(frames[3].empty());
}

TEST_F(InputTest, TouchesKeepTheirIdsPhasesAndMovement) {
  InputScript script = Script(
      "1 touch-down 1 100 100\n"
      "2 touch-down 2 500 500\n"
      "3 touch-move 1 110 90\n"
      "4 touch-up 1 110 90\n"
      "5 touch-up 2 500 500\n");
  input().SetScript(&script);
  RunFrames(6);
  const auto& f = probe().touches;
  // Writes one frame's touches as "finger:phase " in the order Input lists them, so a single
  // comparison covers ids, phases and order.
  auto phases = [&](size_t frame) {
    std::string out;
    for (const auto& t : f[frame]) out += std::to_string(t.fingerId) + ":" + std::string(*EnumName(t.phase)) + " ";
    return out;
  };
  EXPECT_EQ(phases(0), "1:Began ");
  EXPECT_EQ(phases(1), "1:Stationary 2:Began ");
  EXPECT_EQ(phases(2), "1:Moved 2:Stationary ");
  EXPECT_EQ(phases(3), "1:Ended 2:Stationary ");
  EXPECT_EQ(phases(4), "2:Ended ");
  EXPECT_EQ(phases(5), "");
  // From the bottom left, finger 1 goes from (100, 620) to (110, 630). Moving up the screen lowers
  // the script's y but raises Input's, so both deltas are +10. The start position stays that of
  // the first contact.
  EXPECT_EQ(f[2][0].deltaPosition, (Vector2{10, 10}));
  EXPECT_EQ(f[2][0].startPosition, (Vector2{100, 620}));
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
  Input::SetMultiTouchEnabled(false);
  EXPECT_FALSE(Input::multiTouchEnabled());
  input().TouchDown(1, {10, 10});
  input().TouchDown(2, {20, 20});
  RunFrames(1);
  // The second finger is ignored altogether, not queued until the first lifts.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // An index past the end gives a default touch with finger id 0 and a logged error.
  EXPECT_EQ(Input::GetTouch(3).fingerId, 0);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "no touch 3"));
}

TEST_F(InputTest, KeysAreHeldPressedAndReleasedAndTheBackKeyIsEscape) {
  // Shift is down in frames 1 and 2 and comes up in frame 3. The back key is a full press: Escape
  // goes down in frame 4 and up in frame 5, without a line of its own for the release.
  InputScript script = Script("1 key-down left-shift\n3 key-up left-shift\n4 back\n");
  input().SetScript(&script);
  RunFrames(1);
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_TRUE(Input::anyKeyDown());
  RunFrames(1);
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  // GetKeyDown is true only in the frame of the press, while GetKey stays true as long as the key
  // is held.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
  RunFrames(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
  RunFrames(2);
  EXPECT_EQ(probe().escapeDown, (std::vector<bool>{false, false, false, true, false}));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

  // A key pressed and let go between two frames is down for one frame all the same.
  input().PressKey(KeyCode::Space);
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, AxesFollowTheKeysRawAndSmoothed) {
  input().KeyDown(KeyCode::RightArrow);
  RunFrames(10);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  // Ten frames of 1/60 s at 3 units a second make 10 * 3 / 60 = 0.5.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4);  // 3 units a second
  RunFrames(30);
  // The full value is reached after 20 frames; the other 20 show that it is capped at 1.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
  input().KeyUp(KeyCode::RightArrow);
  input().KeyDown(KeyCode::A);  // a reversal starts from the middle
  RunFrames(1);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  // The axis drops from 1 to 0 at once and then moves one frame the other way: -3 / 60 = -0.05.
  // Without the jump it would still read 0.95.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4);
  input().KeyUp(KeyCode::A);
  input().KeyDown(KeyCode::W);
  RunFrames(20);
  // With no horizontal key held the value returns to 0 and stops there without overshooting.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  // Read twice on purpose: an unknown axis gives 0 both times but is logged just once.
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(log().Count("input axis \"Jump\" is not set up"), 1u);
}

TEST_F(InputTest, TiltSetsTheAccelerometerWhichIsOtherwiseZero) {
  RunFrames(1);
  EXPECT_EQ(Input::acceleration(), (Vector3{0, 0, 0}));
  // Script frames count from the start of the world, not from SetScript. One frame has already
  // run, so the tilt comes with the second frame after this.
  InputScript script = Script("3 tilt -0.4\n");
  input().SetScript(&script);
  RunFrames(1);
  EXPECT_EQ(Input::acceleration().x, 0);
  RunFrames(1);
  EXPECT_FLOAT_EQ(Input::acceleration().x, -0.4f);
}

TEST_F(InputTest, WindowEventsBecomeTouchesKeysAndAppEvents) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  input().SetReadWindowEvents(true);
  // Takes a copy, and SDL copies the event into its queue as well, so the caller can reuse its
  // variable.
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 300;
  e.button.y = 20;
  push(e);
  // SDL_Event is a union; clearing it keeps fields of the previous event from being read as part
  // of the next.
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  push(e);
  e = {};
  e.type = SDL_WINDOWEVENT;
  // Queued behind the press and the key in the same frame. Both still count as down in that frame,
  // and the release follows in the next.
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(e);
  RunFrames(1);
  ASSERT_EQ(probe().touches.back().size(), 1u);
  EXPECT_EQ(probe().touches.back()[0].position, (Vector2{300, 700}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(probe().focus, (std::vector<bool>{false}));
  RunFrames(1);
  // Losing focus let go of what was held.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  ASSERT_EQ(Input::touchCount(), 1);
  // Canceled rather than Ended, so a touch cut off by losing focus can be told from a finger that
  // was lifted.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);

  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  push(e);
  e = {};
  e.type = SDL_QUIT;
  push(e);
  RunFrames(1);
  // Minimizing is heard as a pause, and SDL_QUIT becomes a quit request on the world; both events
  // are handled within the same frame.
  EXPECT_EQ(probe().pause, (std::vector<bool>{true}));
  EXPECT_TRUE(world().quitRequested());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(InputWithoutSystemTest, ReadsAsNothingHeld) {
  // This world has no input system. Reading Input must then give empty or zero values, not fail.
  World world;
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_EQ(Input::acceleration(), (Vector3{}));
}
