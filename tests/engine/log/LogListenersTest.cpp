/*
 * Checks how log lines reach listeners. A line may be written on any thread, but it waits until
 * the world runs a frame and is then told on the thread running it, in the order written. What a
 * listener logs while being told waits for the frame after. Echo is a process-wide setting,
 * switched off for each test and on again at its end.
 */
#include "engine/core/LogListeners.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"

namespace {

struct Heard {
  std::vector<engine::LogLine> lines;
  std::vector<std::thread::id> threads;
};

TEST(LogListenersTest, LinesOfEveryThreadReachTheMainThreadOnceInOrderAtTheNextFrame) {
  engine::Log::SetEcho(false);
  // Written before Add, so it must not be among the lines heard.
  engine::Log::Info("before anyone listens");
  Heard heard;
  const int id = engine::LogListeners::Add([&](const engine::LogLine& line) {
    heard.lines.push_back(line);
    heard.threads.push_back(std::this_thread::get_id());
  });
  engine::World world;
  engine::Log::Error("first");
  std::thread([] {
    // The join below ends the worker before "last" is written, which makes the order certain: 1 +
    // 50 + 1 = 52 lines.
    for (int i = 0; i < 50; ++i) engine::Log::Warning("worker " + std::to_string(i));
  }).join();
  engine::Log::Info("last");
  EXPECT_TRUE(heard.lines.empty()) << "lines wait for the frame";
  world.RunFrame(1.0f / 60);
  ASSERT_EQ(heard.lines.size(), 52u);
  EXPECT_EQ(heard.lines.front().text, "first");
  EXPECT_EQ(heard.lines.front().level, engine::LogLevel::Error);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(heard.lines[1 + i].text, "worker " + std::to_string(i));
  EXPECT_EQ(heard.lines.back().text, "last");
  for (auto thread : heard.threads) EXPECT_EQ(thread, std::this_thread::get_id());
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(heard.lines.size(), 52u) << "each line once";
  engine::LogListeners::Remove(id);
  engine::Log::Info("after leaving");
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(heard.lines.size(), 52u);
  engine::Log::SetEcho(true);
}

TEST(LogListenersTest, ALineWrittenWhileTellingWaitsForTheNextFrame) {
  engine::Log::SetEcho(false);
  std::vector<std::string> heard;
  const int id = engine::LogListeners::Add([&](const engine::LogLine& line) {
    heard.push_back(line.text);
    // Answers only "ping"; replying to every line would add a new one each frame.
    if (line.text == "ping") engine::Log::Info("pong");
  });
  engine::World world;
  engine::Log::Info("ping");
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(heard, std::vector<std::string>{"ping"});
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(heard, (std::vector<std::string>{"ping", "pong"}));
  engine::LogListeners::Remove(id);
  engine::Log::SetEcho(true);
}

}  // namespace
