// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "experiment/LabSession.h"
#include "experiment/ReadingLaws.h"
#include "experiment/RunLog.h"
#include "journal/Journal.h"

// The journal listening to a session as the program does, each change
// written as it is made, every outcome kept.
class Writing : private kinetics::RunLogListener {
public:
  // The journal and the session are kept by reference, so both must outlive this object. A test
  // declares it after them, so that it is destroyed first and the destructor still has a session
  // to leave.
  Writing(kinetics::journal::Journal& journal, kinetics::LabSession& session, std::int64_t now)
      : now(now), m_journal(journal), m_session(session) {
    m_session.AddListener(*this);
  }
  ~Writing() { m_session.RemoveListener(*this); }
  Writing(const Writing&) = delete;
  Writing& operator=(const Writing&) = delete;

  // Every change since the last call written, and at least one.
  bool Written() {
    // The outcomes are taken out and the list is emptied, so each call judges only what came since
    // the call before. The clear is needed because a vector that has been moved from is not
    // promised to be empty.
    const std::vector<kinetics::journal::WriteOutcome> heard = std::move(outcomes);
    outcomes.clear();
    // Starting from false for an empty list makes a step that reached no listener fail the test
    // instead of passing unnoticed. Outcomes of Written and Failed give false, and so does a
    // second call straight after, with nothing new heard.
    bool written = !heard.empty();
    for (const kinetics::journal::WriteOutcome outcome : heard) {
      written = written && outcome == kinetics::journal::WriteOutcome::Written;
    }
    return written;
  }

  // It does not advance by itself; a test sets it to date the changes that follow.
  std::int64_t now; // the clock the changes are written at
  // Public so that a test can look at single outcomes without emptying the list, which Written()
  // does.
  std::vector<kinetics::journal::WriteOutcome> outcomes;

private:
  void RunBegun(const kinetics::RunEntry& run) override {
    outcomes.push_back(m_journal.RunBegun(run, now));
  }
  void ReadingAdded(const kinetics::RunEntry& run,
                    const kinetics::LoggedReading& reading) override {
    outcomes.push_back(m_journal.ReadingAdded(run, reading, now));
  }
  // The RunEnd value is not passed on: the journal gets the run's entry and the time.
  void RunEnded(const kinetics::RunEntry& run, kinetics::RunEnd) override {
    outcomes.push_back(m_journal.RunEnded(run, now));
  }
  void CheckAdded(const kinetics::CheckAttempt& attempt) override {
    outcomes.push_back(m_journal.CheckAdded(attempt, now));
  }
  void StudentSet(const std::string& student) override {
    outcomes.push_back(m_journal.StudentSet(student, now));
  }

  kinetics::journal::Journal& m_journal;
  kinetics::LabSession& m_session;
};

// A state folder of its own for each test, under the temporary folder.
class TemporaryFolder {
public:
  TemporaryFolder() {
    // mkdtemp writes the final name over the six X's, so it needs a buffer of its own that it may
    // change.
    std::string pattern = (std::filesystem::temp_directory_path() / "kinetics-journal-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
      // A fatal assertion returns from its function and cannot stand in a constructor, so the
      // failure is recorded and the constructor runs on.
      ADD_FAILURE() << "mkdtemp failed";
    }
    m_path = pattern;
  }
  ~TemporaryFolder() {
    // The overloads that take an error code are used because an exception must not leave a
    // destructor. The owner's permissions are added first: a folder without them could not be
    // emptied.
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
  std::string m_path;
};

// What the journal gave back equals what the log held, field by field and
// every number to the last bit.
inline void ExpectSameWork(const kinetics::RunLogContents& content,
                           const kinetics::RunLogContents& log) {
  // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only this
  // function, not the test that called it, and the checks and the student are then not compared.
  ASSERT_EQ(content.runs.size(), log.runs.size());
  for (std::size_t i = 0; i < content.runs.size(); ++i) {
    const kinetics::RunEntry& got = content.runs[i];
    const kinetics::RunEntry& want = log.runs[i];
    SCOPED_TRACE("run " + std::to_string(want.number));
    EXPECT_EQ(got.number, want.number);
    // The start is compared as the two formats show it, not by the fields behind them.
    EXPECT_EQ(kinetics::FormatDate(got.start) + " " + kinetics::FormatClockTime(got.start),
              kinetics::FormatDate(want.start) + " " + kinetics::FormatClockTime(want.start));
    EXPECT_EQ(got.temperatureText, want.temperatureText);
    EXPECT_EQ(got.catalyst, want.catalyst);
    EXPECT_EQ(got.order, want.order);
    EXPECT_EQ(got.ended, want.ended);
    // A drawn order comes back only where the readings tell it.
    const bool told = want.order != kinetics::Order::Random ||
                      kinetics::OrdersShown(want.readings, want.model.rateConstant).size() == 1;
    // A run set to a fixed order must come back with that order. A random one whose readings fit
    // two orders, or none, is expected back as 0.
    EXPECT_EQ(got.model.reactionOrder, told ? want.model.reactionOrder : 0);
    EXPECT_EQ(got.model.rateConstant, want.model.rateConstant);
    EXPECT_EQ(got.model.temperature, want.model.temperature);
    EXPECT_EQ(got.model.activationEnergy, want.model.activationEnergy);
    ASSERT_EQ(got.readings.size(), want.readings.size());
    for (std::size_t row = 0; row < got.readings.size(); ++row) {
      EXPECT_EQ(got.readings[row].seconds, want.readings[row].seconds);
      EXPECT_EQ(got.readings[row].concentration, want.readings[row].concentration);
      EXPECT_EQ(got.readings[row].timeText, want.readings[row].timeText);
      EXPECT_EQ(got.readings[row].concentrationText, want.readings[row].concentrationText);
    }
  }
  ASSERT_EQ(content.checks.size(), log.checks.size());
  for (std::size_t i = 0; i < content.checks.size(); ++i) {
    const kinetics::CheckAttempt& got = content.checks[i];
    const kinetics::CheckAttempt& want = log.checks[i];
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.run, want.run);
    EXPECT_EQ(got.secondRun, want.secondRun);
    EXPECT_EQ(got.claimedOrder, want.claimedOrder);
    EXPECT_EQ(got.typedText, want.typedText);
    EXPECT_EQ(got.correct, want.correct);
    EXPECT_EQ(got.attempt, want.attempt);
  }
  EXPECT_EQ(content.student, log.student);
}

// Lets a test compare with a session's live log, taking its contents at the moment of the call.
inline void ExpectSameWork(const kinetics::RunLogContents& content, const kinetics::RunLog& log) {
  ExpectSameWork(content, log.Contents());
}
