/*
 * Covers three separate pieces: the order and timing of event handlers, the parsing of input
 * scripts, and the parsing of command lines. The event tests have each handler append to a shared
 * list of strings, so one comparison checks who ran, how often and in what order. The two parsers
 * are given good input, whose fields are read back, and then tables of bad input that must be
 * refused.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/app/InputScript.h"
#include "engine/core/Event.h"
#include "tests/support/TestIdentity.h"

namespace {

struct Listener {
  // Not owned: the list must outlive the listener.
  std::vector<std::string>* out;
  void OnValue(int v) { out->push_back("member" + std::to_string(v)); }
};

}  // namespace

TEST(EventTest, OrderDuplicatesAndRemoval) {
  engine::Event<int> event;
  std::vector<std::string> out;
  Listener listener{&out};
  event.Add([&](int v) { out.push_back("a" + std::to_string(v)); });
  event.Add(&listener, &Listener::OnValue);
  // Adding the same member again makes a second subscription, so Raise(1) calls it twice.
  event.Add(&listener, &Listener::OnValue);
  auto id = event.Add([&](int v) { out.push_back("b" + std::to_string(v)); });
  event.Raise(1);
  EXPECT_EQ(out, (std::vector<std::string>{"a1", "member1", "member1", "b1"}));

  out.clear();
  // Removing by object and method takes away a single subscription, so "member2" still appears
  // once below.
  event.Remove(&listener, &Listener::OnValue);  // one of the two
  event.Remove(id);
  event.Raise(2);
  EXPECT_EQ(out, (std::vector<std::string>{"a2", "member2"}));
}

TEST(EventTest, ChangesDuringARaiseTakeEffectNextTime) {
  engine::Event<> event;
  std::vector<std::string> out;
  // Captured by reference and filled in after the first handler is added, so it holds the real id
  // by the time Raise runs that handler.
  engine::Event<>::Id second = 0;
  event.Add([&] {
    out.push_back("first");
    event.Remove(second);
    event.Add([&] { out.push_back("added"); });
  });
  second = event.Add([&] { out.push_back("second"); });
  // The first handler removes the second and adds another, yet this raise still runs the handlers
  // it began with.
  event.Raise();
  EXPECT_EQ(out, (std::vector<std::string>{"first", "second"}));
  out.clear();
  // The first handler runs again and removes an id that is already gone, which changes nothing.
  // The handler it adds this time would be heard only in a third raise.
  event.Raise();
  EXPECT_EQ(out, (std::vector<std::string>{"first", "added"}));
}

TEST(InputScriptTest, ParsesEventsAndNamesTheBadLine) {
  std::string error;
  auto script = engine::InputScript::Parse(
      "# a comment\n10 tap 640 360\n5 key-down left-shift  # turbo\n\n20 touch-move 1 3.5 4\n30 back\n31 tilt -0.5\n",
      error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->events().size(), 5u);
  // The key-down for frame 5 is written after the tap for frame 10 but comes first.
  EXPECT_EQ(script->events()[0].frame, 5) << "sorted by frame";
  EXPECT_EQ(script->EventsForFrame(10).at(0).x, 640);
  EXPECT_EQ(script->EventsForFrame(20).at(0).id, 1);

  for (auto [text, line] : {std::pair{"1 tap 1 2\n2 tap x 2\n", 2}, std::pair{"\n\n0 back\n", 3},
                            std::pair{"1 key-down hyperspace\n", 1}, std::pair{"1 wobble\n", 1},
                            std::pair{"1 touch-down 1 2\n", 1}, std::pair{"1 touch-down 1e30 2 3\n", 1},
                            std::pair{"1 tap 1e39 2\n", 1}, std::pair{"1 tap nan 2\n", 1},
                            std::pair{"1 tilt -inf\n", 1}, std::pair{"99999999999999999999 back\n", 1}}) {
    error.clear();
    EXPECT_FALSE(engine::InputScript::Parse(text, error));
    EXPECT_NE(error.find("line " + std::to_string(line) + ":"), std::string::npos) << error;
  }
  // A device would be read for ever: only a regular file is a script.
  EXPECT_FALSE(engine::InputScript::Load("/dev/zero", error));
  EXPECT_NE(error.find("is not a file"), std::string::npos) << error;
}

TEST(CommandLineTest, FlagsAndErrors) {
  const engine::AppIdentity& identity = testing_support::TestIdentity();
  // The first argument is the program's name and is not read as a flag; the usage text below takes
  // its name from the identity instead.
  const char* good[] = {"gravelrush", "--headless", "--frames", "120", "--scene", "Menu", "--window", "800x600"};
  auto parsed = engine::ParseCommandLine(identity, 8, good);
  ASSERT_TRUE(std::holds_alternative<engine::AppOptions>(parsed));
  auto& o = std::get<engine::AppOptions>(parsed);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.scene, "Menu");
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.logLevel, engine::LogLevel::Info) << "the default level";
  const char* debug[] = {"gravelrush", "--log-level", "debug"};
  EXPECT_EQ(std::get<engine::AppOptions>(engine::ParseCommandLine(identity, 3, debug)).logLevel, engine::LogLevel::Debug);

  const char* defaults[] = {"gravelrush"};
  auto d = std::get<engine::AppOptions>(engine::ParseCommandLine(identity, 1, defaults));
  EXPECT_EQ(d.scene, "Opening") << "the identity's first scene";
  EXPECT_EQ(d.width, 1280);
  EXPECT_EQ(d.height, 720);
  const std::string usage = engine::UsageText(identity);
  EXPECT_TRUE(usage.starts_with("Usage: testgame [flags]\n")) << usage;
  EXPECT_NE(usage.find("instead of \"Opening\""), std::string::npos) << usage;
  EXPECT_NE(usage.find("$XDG_DATA_HOME/testgame or ~/.local/share/testgame"), std::string::npos) << usage;

  // A flag that needs a value does not take the next flag for it, so "--scene --headless" is an
  // error. The arrays have no closing null, so the count passed is the only bound on reading them.
  std::vector<std::vector<const char*>> bad = {
      {"gravelrush", "--frames", "0"}, {"gravelrush", "--frames"},        {"gravelrush", "--window", "big"},
      {"gravelrush", "--bogus"},       {"gravelrush", "--ads", "maybe"}, {"gravelrush", "--scene", "--headless"},
      {"gravelrush", "--data-dir", ""}, {"gravelrush", "--log-level", "loud"}, {"gravelrush", "--log-level"}};
  for (auto& args : bad)
    EXPECT_TRUE(std::holds_alternative<engine::CommandLineError>(
        engine::ParseCommandLine(identity, static_cast<int>(args.size()), args.data())))
        << args[1];
}
