// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/TempFile.h"

#include "password/EndingSignals.h"
#include "password/Sodium.h"

#include <sodium.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace kinetics {
namespace {

// Signal-time clean-up of the new file: the folder's descriptor and the name,
// kept where a handler can reach them without allocating.
volatile std::sig_atomic_t g_tempActive = 0;
int g_tempFolder = -1;
char g_tempName[NAME_MAX + 1] = {};

extern "C" void RemoveTempAndDie(int number) {
  if (g_tempActive != 0) {
    ::unlinkat(g_tempFolder, g_tempName, 0);
    g_tempActive = 0;
  }
  // SA_RESETHAND has put the default action back: the signal ends the process.
  std::raise(number);
}

QByteArray TempPrefix(const QByteArray& name) { return '.' + name + ".new-"; }

constexpr char TempLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int TempLetterCount = 8;

} // namespace

QByteArray TempName(const QByteArray& name) {
  // randombytes_uniform needs the library started, which nothing else may have done.
  SodiumReady();
  QByteArray result = TempPrefix(name);
  for (int i = 0; i < TempLetterCount; ++i) {
    result += TempLetters[randombytes_uniform(sizeof TempLetters - 1)];
  }
  return result;
}

bool IsTempName(const QByteArray& entry, const QByteArray& name) {
  const QByteArray prefix = TempPrefix(name);
  return entry.size() == prefix.size() + TempLetterCount && entry.startsWith(prefix) &&
         std::all_of(entry.begin() + prefix.size(), entry.end(),
                     [](char c) { return std::strchr(TempLetters, c) != nullptr && c != 0; });
}

TempFileGuard::TempFileGuard(int folder, const QByteArray& name) {
  g_tempFolder = folder;
  std::memcpy(g_tempName, name.constData(), static_cast<std::size_t>(name.size()) + 1);
  struct sigaction action {};
  action.sa_handler = RemoveTempAndDie;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (const int number : EndingSignals()) {
    struct sigaction previous {};
    if (::sigaction(number, &action, &previous) == 0) {
      m_previous.push_back({number, previous});
    }
  }
  g_tempActive = 1;
}

TempFileGuard::~TempFileGuard() {
  Remove();
  for (const auto& [number, previous] : m_previous) {
    ::sigaction(number, &previous, nullptr);
  }
}

void TempFileGuard::Remove() {
  if (g_tempActive != 0) {
    g_tempActive = 0;
    ::unlinkat(g_tempFolder, g_tempName, 0);
  }
}

void TempFileGuard::Forget() { g_tempActive = 0; }

} // namespace kinetics
