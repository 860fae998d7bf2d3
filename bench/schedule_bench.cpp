// The best schedule within a budget per shop (BENCH_SECONDS, 60 unless
// set; single thread): published shops beside their published optima, and
// 9 × 9 flow shops of fixed seeds in the program's own format, each to be
// proven. For every shop the gap of its best schedule to the optimum, at
// ten seconds and at the end, and the time of the proof; for every group of
// shops its goal. Fails when a goal is missed, or when anything is found
// below a published optimum or bounded above it.
#include "dispatch.h"
#include "messages.h"
#include "optimum.h"
#include "published_instance.h"
#include "random_instance.h"
#include "shop_search.h"
#include "source_loader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int FlowShops = 8;
constexpr double Early = 10; // seconds, the earlier of the gaps

struct Outcome {
  std::string Name;
  std::int64_t Optimum = 0; // published, or proven here
  std::int64_t Best = 0;
  std::int64_t EarlyBest = 0; // at Early seconds
  std::int64_t Bound = 0;
  double ProofSeconds = -1; // none: not proven
};

double Gap(std::int64_t best, std::int64_t optimum) {
  return 100.0 * static_cast<double>(best - optimum) /
         static_cast<double>(optimum);
}

// Records the best at Early seconds from the search's progress.
shop::ProgressFunction EarlyBest(std::int64_t &best) {
  return [&best](const shop::SolverProgress &progress) {
    if (progress.Seconds <= Early || best == 0) {
      best = progress.Best;
    }
  };
}

// The best schedule of model within seconds on one thread, through the
// program's own search (its child process, its checks).
bool Solve(const shop::ShopModel &model, const std::string &name,
           double seconds, Outcome &outcome) {
  shop::Optimum optimum;
  shop::SearchSettings settings{1, EarlyBest(outcome.EarlyBest)};
  if (const auto error =
          shop::FindOptimumWith(SolveShop, model, seconds, optimum, settings)) {
    std::cerr << name << ": " << shop::messages::TextAndReason(*error) << '\n';
    return false;
  }
  outcome.Name = name;
  outcome.Optimum = optimum.Proven ? optimum.Makespan : optimum.Floor;
  outcome.Best = optimum.Makespan;
  outcome.Bound = optimum.Floor;
  outcome.ProofSeconds = optimum.Proven ? optimum.Seconds : -1;
  return true;
}

bool SolvePublished(const support::PublishedInstance &published, double seconds,
                    Outcome &outcome) {
  shop::ShopModel model;
  if (const auto error = support::LoadPublished(published.Name, model)) {
    std::cerr << published.Name << ": " << shop::messages::TextAndReason(*error)
              << '\n';
    return false;
  }
  if (!Solve(model, published.Name, seconds, outcome)) {
    return false;
  }
  outcome.Optimum = published.BestKnown;
  return true;
}

bool SolveFlowShop(int seed, double seconds, Outcome &outcome) {
  std::mt19937 random(static_cast<unsigned>(seed));
  shop::ShopModel model;
  if (shop::LoadSourceText(model, support::FlowShopInstance(random, 9, 99)) ||
      shop::Schedule(model)) {
    std::cerr << "flow shop " << seed << " does not schedule\n";
    return false;
  }
  return Solve(model, "flow" + std::to_string(seed), seconds, outcome);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.empty()      ? 0
         : values.size() % 2 ? values[middle]
                             : (values[middle - 1] + values[middle]) / 2;
}

void PrintOutcome(const Outcome &outcome) {
  char proof[32] = "-";
  if (outcome.ProofSeconds >= 0) {
    std::snprintf(proof, sizeof proof, "%.2f s", outcome.ProofSeconds);
  }
  std::printf("%-8s %8lld %8lld %8lld %8.2f %% %8.2f %% %10s\n",
              outcome.Name.c_str(), static_cast<long long>(outcome.Optimum),
              static_cast<long long>(outcome.Bound),
              static_cast<long long>(outcome.Best),
              Gap(outcome.Best, outcome.Optimum),
              Gap(outcome.EarlyBest, outcome.Optimum), proof);
  // A line as each shop ends: the whole run takes minutes.
  std::fflush(stdout);
}

} // namespace

int main() {
  double seconds = 60;
  if (const char *budget = std::getenv("BENCH_SECONDS");
      budget && std::atof(budget) > 0) {
    seconds = std::atof(budget);
  }
  std::printf("budget %.0f s per shop, one thread\n", seconds);
  std::printf("%-8s %8s %8s %8s %10s %10s %10s\n", "shop", "optimum", "bound",
              "best", "gap", "gap 10 s", "proof");
  bool sound = true;
  std::vector<Outcome> published;
  // BENCH_SHOPS: the names of some only, for a look at one of them.
  const char *only = std::getenv("BENCH_SHOPS");
  auto wanted = [only](const std::string &name) {
    return !only || (',' + std::string(only) + ',').find(',' + name + ',') !=
                        std::string::npos;
  };
  for (const support::PublishedInstance &instance : support::Published) {
    if (!wanted(instance.Name)) {
      continue;
    }
    Outcome outcome;
    if (!SolvePublished(instance, seconds, outcome)) {
      return 1;
    }
    sound = sound && outcome.Best >= outcome.Optimum &&
            outcome.Bound <= outcome.Optimum;
    PrintOutcome(outcome);
    published.push_back(outcome);
  }
  std::vector<Outcome> flows;
  for (int seed = 1; seed <= FlowShops; ++seed) {
    if (!wanted("flow" + std::to_string(seed))) {
      continue;
    }
    Outcome outcome;
    if (!SolveFlowShop(seed, seconds, outcome)) {
      return 1;
    }
    PrintOutcome(outcome);
    flows.push_back(outcome);
  }
  // The goals of each group: its shops by name.
  auto of = [&published](std::initializer_list<const char *> names) {
    std::vector<Outcome> group;
    for (const char *name : names) {
      for (const Outcome &outcome : published) {
        if (outcome.Name == name) {
          group.push_back(outcome);
        }
      }
    }
    return group;
  };
  auto meanGap = [](const std::vector<Outcome> &group, bool early) {
    double sum = 0;
    for (const Outcome &outcome : group) {
      sum += Gap(early ? outcome.EarlyBest : outcome.Best, outcome.Optimum);
    }
    return group.empty() ? 0 : sum / static_cast<double>(group.size());
  };
  auto proofs = [](const std::vector<Outcome> &group) {
    std::vector<double> times;
    for (const Outcome &outcome : group) {
      times.push_back(outcome.ProofSeconds < 0 ? 1e9 : outcome.ProofSeconds);
    }
    return times;
  };
  auto proven = [](const std::vector<Outcome> &group) {
    return std::all_of(group.begin(), group.end(),
                       [](const Outcome &o) { return o.ProofSeconds >= 0; });
  };
  bool met = true;
  // A group left out by BENCH_SHOPS is not judged.
  auto goal = [&met](const char *what, bool run, double value, const char *unit,
                     bool holds) {
    if (!run) {
      std::printf("%-52s %13s\n", what, "not run");
      return;
    }
    std::printf("%-52s %10.2f %-2s %s\n", what, value, unit,
                holds ? "met" : "MISSED");
    met = met && holds;
  };
  std::printf("\n");
  const std::vector<Outcome> small = of({"ft10"});
  goal("10 x 10: every one proven, median proof < 10 s", !small.empty(),
       Median(proofs(small)), "s", proven(small) && Median(proofs(small)) < 10);
  const std::vector<Outcome> wide = of({"la21"});
  goal("15 x 10: mean gap < 0.5 %", !wide.empty(), meanGap(wide, false), "%",
       meanGap(wide, false) < 0.5);
  // Three of la21-la25 proven: of those here, as many up to three.
  const auto provenCount = [](const std::vector<Outcome> &group) {
    return static_cast<double>(
        std::count_if(group.begin(), group.end(),
                      [](const Outcome &o) { return o.ProofSeconds >= 0; }));
  };
  goal("15 x 10: proven, three of five (of those here)", !wide.empty(),
       provenCount(wide), "",
       provenCount(wide) >= std::min(3.0, static_cast<double>(wide.size())));
  const std::vector<Outcome> square = of({"ta01"});
  goal("15 x 15: mean gap at 10 s < 2.0 %", !square.empty(),
       meanGap(square, true), "%", meanGap(square, true) < 2.0);
  goal("15 x 15: mean gap at the end < 1.0 %", !square.empty(),
       meanGap(square, false), "%", meanGap(square, false) < 1.0);
  const std::vector<Outcome> deep = of({"abz7"});
  goal("20 x 15: mean gap < 3 %", !deep.empty(), meanGap(deep, false), "%",
       meanGap(deep, false) < 3);
  const std::vector<Outcome> large = of({"ta71"});
  goal("100 x 20: mean gap < 1 %", !large.empty(), meanGap(large, false), "%",
       meanGap(large, false) < 1);
  goal("100 x 20: proven where the bound reaches the best", !large.empty(), 0,
       "", std::all_of(large.begin(), large.end(), [](const Outcome &o) {
         return o.Bound < o.Best || o.ProofSeconds >= 0;
       }));
  goal("9 x 9 flow shops: every one proven, median proof < 5 s", !flows.empty(),
       Median(proofs(flows)), "s", proven(flows) && Median(proofs(flows)) < 5);
  goal("nothing below a published optimum, no bound above", true, 0, "", sound);
  return met ? 0 : 1;
}
