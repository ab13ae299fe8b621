// SPDX-License-Identifier: GPL-3.0-or-later
// journal-record [FOLDER] [READINGS]: what one reading costs the journal, from
// the change to its commit on disk, as the lab window pays it before the
// reading appears. Writes works of five-reading runs into a fresh journal in
// a temporary folder under FOLDER (default: the current folder, so that the
// disk is the one the build lives on, not a tmpfs) and prints the median, the
// 99th percentile and the longest. Figures only.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "experiment/Choices.h"
#include "experiment/Experiment.h"
#include "experiment/RunLog.h"
#include "journal/Journal.h"

int main(int argc, char* argv[]) {
  using namespace kinetics;
  const std::string base = argc > 1 ? argv[1] : ".";
  const int readings = argc > 2 ? std::atoi(argv[2]) : 500;
  std::string folder = base + "/journal-bench-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::int64_t now = std::time(nullptr);
  journal::OpenResult opened = journal::Journal::Open(folder, now);
  if (opened.journal == nullptr ||
      opened.journal->StartNew(now) != journal::WriteOutcome::Written) {
    std::fprintf(stderr, "journal-record: no journal in %s\n", folder.c_str());
    return 1;
  }
  // Each change the reading makes (its run begun, the fifth its run ended)
  // written as the program's listener writes it.
  struct Writer : RunLogListener {
    journal::Journal& journal;
    std::int64_t now;
    bool failed = false;
    Writer(journal::Journal& journal, std::int64_t now) : journal(journal), now(now) {}
    void Wrote(journal::WriteOutcome outcome) {
      failed = failed || outcome != journal::WriteOutcome::Written;
    }
    void RunBegun(const RunEntry& run) override { Wrote(journal.RunBegun(run, now)); }
    void ReadingAdded(const RunEntry& run, const LoggedReading& reading) override {
      Wrote(journal.ReadingAdded(run, reading, now));
    }
    void RunEnded(const RunEntry& run, RunEnd) override { Wrote(journal.RunEnded(run, now)); }
    void CheckAdded(const CheckAttempt& attempt) override {
      Wrote(journal.CheckAdded(attempt, now));
    }
    void StudentSet(const std::string& student) override {
      Wrote(journal.StudentSet(student, now));
    }
  } writer(*opened.journal, now);
  ExperimentState state;
  std::mt19937 random(1);
  RunLog log;
  log.AddListener(writer);
  std::vector<double> costs;
  for (int i = 0; i < readings; ++i) {
    if (i % ReadingRows == 0) {
      ResetRun(state);
      const StartResult start = StartRun(state, 1, 2, "300", random);
      log.BeginRun(state, start, Catalyst::With, Order::Random, {2027, 1, 15, 10, 0, 0});
    }
    for (int tick = 0; tick < 20; ++tick) {
      TickRun(state);
    }
    const auto began = std::chrono::steady_clock::now();
    log.AddReading(state, RecordReading(state));
    if (writer.failed) {
      std::fprintf(stderr, "journal-record: a write failed\n");
      return 1;
    }
    costs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
            .count());
  }
  log.RemoveListener(writer);
  opened.journal.reset();
  std::filesystem::remove_all(folder);
  std::sort(costs.begin(), costs.end());
  std::printf("%d readings: median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n", readings,
              costs[costs.size() / 2], costs[costs.size() * 99 / 100], costs.back());
  return 0;
}
