// SPDX-License-Identifier: GPL-3.0-or-later
// The journal killed at random points, as storage engines test themselves: a
// child process drives runs against the journal and reports each change once
// its write has returned, that is, once the window would show it; the parent
// kills the child with SIGKILL after a random delay, opens the journal and
// checks that the work it offers is the log as last reported, or as the one
// change the child had in flight, and nothing else.
//
// KINETICS_KILL_SEED=<number> repeats a failed run; the seed is in every
// failure's message.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "CoreSession.h"
#include "JournalFixture.h"
#include "journal/Journal.h"

namespace kinetics::journal {
namespace {

constexpr int Kills = 200;
constexpr std::int64_t Noon = 1'800'000'000;
constexpr auto LongestDelay = std::chrono::microseconds(30'000);
constexpr auto TimeBudget = std::chrono::minutes(3);

// A student's work, one change at a time, the same for the same seed.
class Script {
public:
  explicit Script(std::uint64_t seed) : m_random(seed), m_session(static_cast<unsigned>(seed)) {}

  const RunLog& Log() const { return m_session.log; }

  void Step() {
    const RunEntry* current = m_session.log.CurrentRun();
    const bool going = m_going && (current == nullptr || !current->ended);
    if (!going) {
      Begin();
      return;
    }
    const int choice = Draw(20);
    if (choice < 12) {
      m_session.Record();
    } else if (choice < 15) {
      if (m_session.TickTo(m_session.state.ElapsedSeconds + 1 + Draw(60))) {
        m_going = false;
      }
    } else if (choice == 15) {
      m_session.Reset();
      m_going = false;
    } else if (choice == 16) {
      m_session.Close();
      m_going = false;
    } else if (choice == 17) {
      m_session.session.SetStudent("Студент " + std::to_string(Draw(1000)));
    } else {
      // A check of the last ended runs; one the session refuses changes nothing.
      const int runs = static_cast<int>(m_session.log.Runs().size());
      const std::string typed = std::to_string(Draw(99));
      if (choice == 19 && runs >= 2) {
        m_session.session.CheckActivationEnergy(runs, runs - 1, typed);
      } else {
        m_session.session.CheckRateConstant(runs, Draw(2), typed);
      }
    }
  }

private:
  int Draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_random); }

  void Begin() {
    static const char* const temperatures[] = {"300", "310,5", "", "abc", "1e3", "273.15"};
    m_session.Start(Draw(2), Draw(3), temperatures[Draw(6)],
                    {2027, 1, 15, 8 + Draw(10), Draw(60), Draw(60)});
    m_going = true;
  }

  std::mt19937_64 m_random;
  CoreSession m_session;
  bool m_going = false;
};

// The child: opens the journal, begins a work and writes the script's
// changes, writing to `report` how many have been written. Never returns.
[[noreturn]] void Drive(const std::string& folder, std::uint64_t seed, std::int64_t now,
                        int report) {
  OpenResult opened = Journal::Open(folder, now);
  if (opened.journal == nullptr || opened.journal->StartNew(now) != WriteOutcome::Written) {
    _exit(3);
  }
  Script script(seed);
  for (std::uint32_t written = 1; written < 100'000; ++written) {
    script.Step();
    if (opened.journal->Record(script.Log(), now) != WriteOutcome::Written) {
      _exit(4);
    }
    if (write(report, &written, sizeof written) != sizeof written) {
      _exit(5);
    }
  }
  _exit(0);
}

// The last count the child reported before it died.
std::uint32_t LastReport(int report) {
  std::uint32_t last = 0, value = 0;
  while (read(report, &value, sizeof value) == sizeof value) {
    last = value;
  }
  return last;
}

RunLog LogAfter(std::uint64_t seed, std::uint32_t steps) {
  Script script(seed);
  for (std::uint32_t i = 0; i < steps; ++i) {
    script.Step();
  }
  return script.Log();
}

// True when `content` is `log` exactly; the failures are gathered, not shown.
bool SameWork(const RunLogContents& content, const RunLog& log) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    ExpectSameWork(content, log);
  }
  return results.size() == 0;
}

TEST(KilledJournal, OffersEveryChangeShownAndNothingElse) {
  std::uint64_t seed = std::random_device()();
  if (const char* chosen = std::getenv("KINETICS_KILL_SEED")) {
    seed = std::strtoull(chosen, nullptr, 10);
  }
  SCOPED_TRACE("KINETICS_KILL_SEED=" + std::to_string(seed));
  std::mt19937_64 random(seed);
  const TemporaryFolder folder;
  const auto began = std::chrono::steady_clock::now();
  int inFlight = 0, empty = 0;

  for (int round = 0; round < Kills; ++round) {
    ASSERT_LT(std::chrono::steady_clock::now() - began, TimeBudget)
        << "after " << round << " kills";
    const std::uint64_t scriptSeed = random();
    const std::int64_t now = Noon + round;
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      Drive(folder.Path(), scriptSeed, now, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<std::int64_t>(0, LongestDelay.count())(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "the child failed on its own, status " << status << ", kill " << round;
    const std::uint32_t shown = LastReport(pipeEnds[0]);
    close(pipeEnds[0]);

    OpenResult opened = Journal::Open(folder.Path(), now);
    ASSERT_NE(opened.journal, nullptr) << "kill " << round;
    ASSERT_TRUE(opened.movedAsideTo.empty()) << "a kill broke the journal, kill " << round;
    const RunLog reported = LogAfter(scriptSeed, shown);
    const RunLog next = LogAfter(scriptSeed, shown + 1);
    if (!opened.offer) {
      ASSERT_TRUE(reported.Runs().empty()) << "kill " << round << " lost " << shown << " changes";
      ++empty;
    } else if (!SameWork(opened.offer->content, reported)) {
      ++inFlight;
      SCOPED_TRACE("neither as shown nor with the change in flight, kill " + std::to_string(round) +
                   " after " + std::to_string(shown) + " changes");
      ExpectSameWork(opened.offer->content, next);
      if (HasFailure()) {
        return;
      }
    }
    // Declined: archived, so the next child's work is the one offered next.
    ASSERT_EQ(opened.journal->StartNew(now), WriteOutcome::Written);
  }
  std::printf("%d kills: %d with the change in flight on disk, %d before a first reading\n", Kills,
              inFlight, empty);
}

} // namespace
} // namespace kinetics::journal
