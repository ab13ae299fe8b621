// SPDX-License-Identifier: GPL-3.0-or-later
// The journal killed at random points, as storage engines test themselves: a
// child process drives runs against the journal and reports each change once
// its write has returned, that is, once the window would show it; the parent
// kills the child with SIGKILL after a random delay, opens the journal and
// checks that the work it offers is the log as last reported, or as the one
// change the child had in flight, and nothing else. Half the children begin a
// new work, half continue the one the last child left, as "Да" does.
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
#include <optional>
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
  // Begins from `earlier`, restored as "Да" restores it, or from nothing.
  Script(std::uint64_t seed, const std::optional<RunLogContents>& earlier)
      : m_random(seed), m_session(static_cast<unsigned>(seed)) {
    if (earlier) {
      m_session.session.RestoreLog(*earlier);
    }
  }

  const RunLog& Log() const { return m_session.log; }
  LabSession& Session() { return m_session.session; }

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
      if (m_session.TickTo(m_session.state.elapsedSeconds + 1 + Draw(60))) {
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

// The child: opens the journal, begins a work or continues the one offered,
// and writes the script's changes, writing to `report` how many have been
// written (0: the continued work, its runs ended). Never returns.
[[noreturn]] void Drive(const std::string& folder, std::uint64_t seed, bool continuing,
                        std::int64_t now, int report) {
  OpenResult opened = Journal::Open(folder, now);
  if (opened.journal == nullptr || continuing != opened.offer.has_value()) {
    _exit(3);
  }
  std::optional<RunLogContents> earlier;
  if (continuing) {
    earlier = opened.offer->content;
  } else if (opened.journal->StartNew(now) != WriteOutcome::Written) {
    _exit(4);
  }
  Script script(seed, earlier);
  if (continuing && opened.journal->Continue(now) != WriteOutcome::Written) {
    _exit(5);
  }
  Writing writing(*opened.journal, script.Session(), now);
  for (std::uint32_t written = 0; written < 100'000; ++written) {
    if (written > 0) {
      script.Step();
    }
    // A step that changed nothing wrote nothing.
    if (!writing.outcomes.empty() && !writing.Written()) {
      _exit(5);
    }
    if (write(report, &written, sizeof written) != sizeof written) {
      _exit(6);
    }
  }
  _exit(0);
}

// The last count the child reported before it died, if any.
std::optional<std::uint32_t> LastReport(int report) {
  std::optional<std::uint32_t> last;
  std::uint32_t value = 0;
  while (read(report, &value, sizeof value) == sizeof value) {
    last = value;
  }
  return last;
}

RunLogContents LogAfter(std::uint64_t seed, const std::optional<RunLogContents>& earlier,
                        std::uint32_t steps) {
  Script script(seed, earlier);
  for (std::uint32_t i = 0; i < steps; ++i) {
    script.Step();
  }
  return script.Log().Contents();
}

// True when `content` is `log` exactly; the failures are gathered, not shown.
bool SameWork(const RunLogContents& content, const RunLogContents& log) {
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
  int inFlight = 0, continued = 0;
  std::optional<RunLogContents> previous; // the work the last child left, if offered

  for (int round = 0; round < Kills; ++round) {
    ASSERT_LT(std::chrono::steady_clock::now() - began, TimeBudget)
        << "after " << round << " kills";
    const std::uint64_t scriptSeed = random();
    const bool continuing = previous && random() % 2 == 0;
    const std::int64_t now = Noon + round;
    {
      // The parent holds no journal while a child runs: declined, the last
      // work is archived and the child begins a new one.
      OpenResult opened = Journal::Open(folder.Path(), now);
      ASSERT_NE(opened.journal, nullptr);
      if (!continuing) {
        ASSERT_EQ(opened.journal->StartNew(now), WriteOutcome::Written);
      }
    }
    continued += continuing ? 1 : 0;
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      Drive(folder.Path(), scriptSeed, continuing, now, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<std::int64_t>(0, LongestDelay.count())(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "the child failed on its own, status " << status << ", kill " << round;
    const std::optional<std::uint32_t> shown = LastReport(pipeEnds[0]);
    close(pipeEnds[0]);

    // As last shown, or with the change in flight; before the first write,
    // as the work was.
    const std::optional<RunLogContents> earlier = continuing ? previous : std::nullopt;
    const RunLogContents untouched = earlier.value_or(RunLogContents{});
    const RunLogContents reported = shown ? LogAfter(scriptSeed, earlier, *shown) : untouched;
    const RunLogContents next = LogAfter(scriptSeed, earlier, shown ? *shown + 1 : 0);
    // The fifth reading and the end of its run are two changes.
    RunLogContents nextUnended = next;
    if (!nextUnended.runs.empty()) {
      nextUnended.runs.back().ended = false;
    }
    SCOPED_TRACE("kill " + std::to_string(round) + (continuing ? ", continued" : ", new") +
                 ", after " + (shown ? std::to_string(*shown) : std::string("no")) +
                 " changes shown");

    OpenResult opened = Journal::Open(folder.Path(), now);
    ASSERT_NE(opened.journal, nullptr);
    ASSERT_TRUE(opened.movedAsideTo.empty()) << "a kill broke the journal";
    // A work without a reading is not offered.
    const RunLogContents got = opened.offer ? opened.offer->content : RunLogContents{};
    const auto same = [&](const RunLogContents& want) {
      return got.runs.empty() ? want.runs.empty() : SameWork(got, want);
    };
    if (!same(reported)) {
      ++inFlight;
      if (!same(next) && !same(nextUnended)) {
        ExpectSameWork(got, reported);
        ADD_FAILURE() << "neither as shown nor with the change in flight";
        return;
      }
    }
    if (opened.offer) {
      previous = std::move(opened.offer->content);
    } else {
      previous.reset();
    }
  }
  std::printf("%d kills, %d of them continuing a work: %d with the change in flight on disk\n",
              Kills, continued, inFlight);
}

} // namespace
} // namespace kinetics::journal
