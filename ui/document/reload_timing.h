// When the window looks at its data file again after the file has changed
// on disk: a while after the last change, so that a save in many writes is
// read once and whole, yet never long after the first, however busy the
// file is; and an empty file, which an editor writes on its way to the
// full one, taken only once it has stayed empty. Times come from the
// caller, so that a test can run the clock.
#pragma once

#include <chrono>
#include <optional>

class ReloadTiming {
public:
  using Clock = std::chrono::steady_clock;
  using Time = Clock::time_point;

  // Quiet that ends a burst of changes, at most LongestWait after its
  // first change.
  static constexpr std::chrono::milliseconds SettleTime{200};
  static constexpr std::chrono::milliseconds LongestWait{1000};
  // How long a file must have been found empty before it counts.
  static constexpr std::chrono::milliseconds EmptyGrace{2000};

  // A change that concerns the data file, seen at now.
  void Changed(Time now);

  // When the file is to be looked at next; none while there is nothing to
  // look for.
  [[nodiscard]] std::optional<Time> NextLook() const;

  // A look at now begins: changes from here on make a burst of their own.
  void StartLook(Time now);
  // Asked during a look that found the file empty and other than shown:
  // true once it has been found empty for EmptyGrace since it was first;
  // until then false, and NextLook comes when the grace is over.
  [[nodiscard]] bool EmptyForLong();
  // The look is over. A file not found empty in it is no longer waited on.
  void EndLook();

private:
  std::optional<Time> BurstStart;
  Time BurstEnd;
  std::optional<Time> EmptySince;
  Time LookTime;
  bool KeptEmpty = false;
};
