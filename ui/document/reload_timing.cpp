/*
 * Keeps two deadlines, a burst's end and an empty file's grace; a pending burst goes first.
 */
#include "document/reload_timing.h"

#include <algorithm>

void ReloadTiming::Changed(Time now) {
  if (!BurstStart) {
    BurstStart = now;
  }
  // With changes every 150 ms from 0, the one at 900 gives 1000, not 1100: BurstStart stays at the
  // first.
  BurstEnd = std::min(now + SettleTime, *BurstStart + LongestWait);
}

std::optional<ReloadTiming::Time> ReloadTiming::NextLook() const {
  if (BurstStart) {
    return BurstEnd;
  }
  if (EmptySince) {
    return *EmptySince + EmptyGrace;
  }
  return std::nullopt;
}

void ReloadTiming::StartLook(Time now) {
  BurstStart.reset();
  LookTime = now;
  KeptEmpty = false;
}

bool ReloadTiming::EmptyForLong() {
  if (!EmptySince) {
    EmptySince = LookTime;
  }
  KeptEmpty = LookTime - *EmptySince < EmptyGrace;
  return !KeptEmpty;
}

void ReloadTiming::EndLook() {
  if (!KeptEmpty) {
    EmptySince.reset();
  }
}
