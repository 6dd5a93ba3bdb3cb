// Time, time scale, timed routines and delayed calls, random draws.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/engine.h"

namespace {

// Steps an engine in frames of 0.1 s, so that a wait can be checked as a number of frames.
// Waiter's routines raise a counter after each wait, and the tests read the counters between runs.
// The random tests need no engine: they check bounds, repeatability and exact values for a given
// seed.
constexpr float kDt = 0.1f;

class Waiter : public Behaviour {
 public:
  int scaledDone = 0;
  int realDone = 0;
  int nextFrames = 0;

  Routine WaitScaled(float s) {
    co_await WaitForSeconds{s};
    ++scaledDone;
  }
  Routine WaitReal(float s) {
    co_await WaitForSecondsRealtime{s};
    ++realDone;
  }
  Routine CountFrames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      ++nextFrames;
    }
  }
};

class EngineTimeTest : public ::testing::Test {
 protected:
  Engine engine{EngineOptions{.seed = 7}};
  // Must stay below engine, since members are initialised in order of declaration.
  Waiter* waiter = engine.CreateGameObject("W")->AddComponent<Waiter>();
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
};

TEST_F(EngineTimeTest, TimeScaleZeroStopsScaledTimeButNotRealTime) {
  engine.SetTimeScale(0.0f);
  waiter->StartCoroutine(waiter->WaitScaled(0.5f));
  waiter->StartCoroutine(waiter->WaitReal(0.5f));
  // Ten frames make 1 s of real time, past the 0.5 s wait, while scaled time does not move.
  Run(10);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kDt);
  EXPECT_EQ(waiter->scaledDone, 0);
  EXPECT_EQ(waiter->realDone, 1);
  engine.SetTimeScale(1.0f);
  // Four frames give 0.4 s of the 0.5 s and two more give 0.6 s; the fifth, right on the limit, is
  // not checked.
  Run(4);
  EXPECT_EQ(waiter->scaledDone, 0);
  Run(2);
  EXPECT_EQ(waiter->scaledDone, 1);
}

TEST_F(EngineTimeTest, WaitsCountFromTheFrameAfterTheyStart) {
  waiter->StartCoroutine(waiter->WaitScaled(0.3f));
  Run(2);
  EXPECT_EQ(waiter->scaledDone, 0);
  Run(1);
  EXPECT_EQ(waiter->scaledDone, 1);
  waiter->StartCoroutine(waiter->CountFrames(3));
  EXPECT_EQ(waiter->nextFrames, 0);
  Run(3);
  EXPECT_EQ(waiter->nextFrames, 3);
}

TEST_F(EngineTimeTest, DelayedCallsUseFrameTime) {
  int calls = 0;
  waiter->Invoke([&calls] { ++calls; }, 0.25f);
  // Two frames reach 0.2 s, short of 0.25 s; the third reaches 0.3 s and makes the call. The five
  // after it show that it does not repeat.
  Run(2);
  EXPECT_EQ(calls, 0);
  Run(1);
  EXPECT_EQ(calls, 1);
  Run(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(EngineTimeTest, RoutinesStopWithTheirOwner) {
  waiter->StartCoroutine(waiter->WaitReal(0.5f));
  Handle<Waiter> handle = waiter;
  engine.Destroy(waiter->gameObject());
  Run(10);  // resuming would touch a destroyed behaviour: under the sanitizers this must be clean
  EXPECT_FALSE(handle);
}

TEST_F(EngineTimeTest, RoutineStoppingItselfIsSafe) {
  struct SelfStopper : Behaviour {
    int after = 0;
    Routine Run() {
      co_await NextFrame{};
      // Stops the very routine that is running. It carries on to its next co_await and is not
      // resumed from there, so after stays 0.
      StopAllCoroutines();
      co_await NextFrame{};
      ++after;
    }
  };
  auto* s = engine.CreateGameObject("S")->AddComponent<SelfStopper>();
  s->StartCoroutine(s->Run());
  Run(5);
  EXPECT_EQ(s->after, 0);
}

TEST(RandomTest, IntegerDrawsStayInsideTheHalfOpenRangeAndCoverIt) {
  Random random(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = random.Range(1000, 1010);
    ASSERT_GE(v, 1000);
    ASSERT_LT(v, 1010);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(random.Range(5, 5), 5);  // empty range
  // Reversed bounds are treated like an empty range and give the first argument.
  EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(RandomTest, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000000);
    EXPECT_EQ(x, b.Range(0, 1000000));
    // Two seeds may agree on single draws, so one difference in the hundred is enough.
    differs |= x != c.Range(0, 1000000);
  }
  EXPECT_TRUE(differs);
  SystemRandom s(9);
  for (int i = 0; i < 1000; ++i) {
    const double d = s.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
}

// The spawn shuffle must replay bit for bit whatever the compiler: each double takes its two
// draws in one fixed order.
TEST(RandomTest, SeededDoublesAreFixed) {
  SystemRandom s(7);
  for (double expected : {0.31494251542329177, 0.50951500160318564, 0.73746830397294894}) {
    EXPECT_EQ(s.NextDouble(), expected);
  }
}

}  // namespace
