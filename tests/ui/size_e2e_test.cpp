// Every mode of the real program on published instances in their own
// formats and on generated shops of 2,000 parts or 200 machines: the
// window with its steps and quality windows and its result file, and each
// mode without a window, their outputs checked by the one checker.
#include "child_process.h"
#include "files.h"
#include "formats/format.h"
#include "messages.h"
#include "param_name.h"
#include "plan_check.h"
#include "result_file.h"
#include "schedule_table.h"
#include "source_loader.h"
#include "temp_dir.h"
#include "ui_texts.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous: a sanitized build on a busy machine starts slowly.
constexpr auto Timeout = 180s;

// An OR-Library text of parts routes through machines, each a rotation of
// the machines by a step of its own and times from a fixed sequence.
std::string GeneratedShop(std::int32_t parts, std::int32_t machines) {
  std::ostringstream text;
  text << parts << ' ' << machines << '\n';
  std::uint32_t seed = 12345;
  for (std::int32_t p = 0; p < parts; ++p) {
    for (std::int32_t k = 0; k < machines; ++k) {
      seed = seed * 1103515245U + 12345U;
      text << (p * 7 + k) % machines << ' ' << 1 + (seed >> 16) % 99 << ' ';
    }
    text << '\n';
  }
  return text.str();
}

struct SizeCase {
  const char *Name;
  const char *Format;
  std::string Instance;      // of tests/instances, or empty for a generated one
  std::int32_t Parts = 0;    // of a generated one
  std::int32_t Machines = 0; // of a generated one
  std::string Known;         // the --summary rows of what the file knows
};

class EveryMode : public testing::TestWithParam<SizeCase> {
protected:
  void SetUp() override {
    const SizeCase &c = GetParam();
    fs::create_directory(Work());
    Data = c.Instance.empty()
               ? (Dir / "shop.txt").string()
               : std::string(ALGORITHM5_INSTANCES) + '/' + c.Instance;
    if (c.Instance.empty()) {
      WriteFile(Data, GeneratedShop(c.Parts, c.Machines));
    }
    const std::optional<shop::Format> format = shop::FormatNamed(c.Format);
    ASSERT_TRUE(format);
    ASSERT_EQ(shop::LoadInstance(Model, *format, ReadFile(Data)), std::nullopt);
  }
  [[nodiscard]] fs::path Work() const { return Dir / "work"; }
  // The program on the instance with these arguments in front, to its end.
  [[nodiscard]] support::Outcome Run(std::vector<std::string> args) const {
    std::vector<std::string> argv{ALGORITHM5_PROGRAM, "--format",
                                  GetParam().Format};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(Data);
    return support::RunToEnd(
        argv, {support::InheritedEnvironment(), Work().string()}, Timeout);
  }

  TempDir Dir;
  std::string Data;
  shop::ShopModel Model; // the instance as the program reads it
};

// Drawn: more than the background and one colour of lines.
bool Drawn(const QImage &shot) {
  std::set<QRgb> colours;
  for (int y = 0; y < shot.height() && colours.size() < 3; y += 7) {
    for (int x = 0; x < shot.width() && colours.size() < 3; x += 5) {
      colours.insert(shot.pixel(x, y));
    }
  }
  return colours.size() >= 3;
}

TEST_P(EveryMode, TheWindowDrawsItsStepsAndQualityAndWritesTheResult) {
  const x11::X11Session display;
  auto program = display.Start(
      {ALGORITHM5_PROGRAM, "--format", GetParam().Format, Data},
      Work().string(), {"XDG_CONFIG_HOME=" + (Dir / "config").string()});
  const auto window = display.WaitForWindow(ui::texts::MainCaption, Timeout);
  ASSERT_TRUE(window);
  EXPECT_TRUE(Drawn(display.ScreenshotWhen(*window, Drawn, Timeout)));

  display.PressKey(*window, "ctrl+t");
  const auto steps = display.WaitForWindow(ui::texts::StepsCaption, Timeout);
  ASSERT_TRUE(steps);
  EXPECT_TRUE(Drawn(display.ScreenshotWhen(*steps, Drawn, Timeout)));
  display.Close(*steps);
  // Gone before the next key, which would else reach it as it closes.
  const auto deadline = std::chrono::steady_clock::now() + Timeout;
  const auto open = [&display, &steps] {
    const std::vector<x11::Window> windows = display.Windows();
    return std::any_of(
        windows.begin(), windows.end(),
        [&steps](const x11::Window &each) { return each.Id == *steps; });
  };
  while (open() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }

  // Its search starts, and ends with the window, closed as by its title
  // bar's button: a key could reach the quality window, which takes the
  // focus as it comes up.
  display.PressKey(*window, "ctrl+i");
  ASSERT_TRUE(display.WaitForWindow(ui::texts::QualityCaption, Timeout));
  display.Close(*window);
  EXPECT_EQ(program->WaitForExit(Timeout), 0);
  // One line per operation, in part and route order.
  // Compared whole: a diff of thousands of lines tells nothing more.
  EXPECT_TRUE(ReadFile(Work() / "Optim_5.txt") == shop::ResultText(Model.Shop));
}

TEST_P(EveryMode, WithoutTheWindowGivesWhatTheCheckerAccepts) {
  const support::Outcome print = Run({"--print"});
  ASSERT_EQ(print.Status, 0) << print.Stderr;
  const shop::Plan plan = shop::ReadPlan(print.Stdout);
  EXPECT_EQ(plan.Rows.size(), Model.Shop.Operations.size());
  EXPECT_EQ(shop::CheckPlan(Model.Shop, plan.Rows),
            std::vector<shop::PlanProblem>{});
  shop::Time makespan = 0;
  for (const shop::PlanRow &row : plan.Rows) {
    makespan = std::max(makespan, row.Operation.Finish);
  }

  // An arrival, a start and a finish for each operation.
  const support::Outcome trace = Run({"--trace"});
  ASSERT_EQ(trace.Status, 0) << trace.Stderr;
  EXPECT_EQ(static_cast<std::size_t>(
                std::count(trace.Stdout.begin(), trace.Stdout.end(), '\n')),
            3 * Model.Shop.Operations.size() + 1);

  // The chain ends at the makespan.
  const support::Outcome path = Run({"--critical-path"});
  ASSERT_EQ(path.Status, 0) << path.Stderr;
  const std::string last =
      path.Stdout.substr(path.Stdout.rfind('\n', path.Stdout.size() - 2) + 1);
  EXPECT_NE(last.find(',' + std::to_string(makespan) + ','), std::string::npos)
      << last;

  const support::Outcome summary = Run({"--summary", "--time-limit", "0.5"});
  ASSERT_EQ(summary.Status, 0) << summary.Stderr;
  EXPECT_NE(summary.Stdout.find("makespan," + std::to_string(makespan) + '\n'),
            std::string::npos)
      << summary.Stdout;
  EXPECT_NE(summary.Stdout.find(GetParam().Known), std::string::npos)
      << summary.Stdout;
  EXPECT_EQ(GetParam().Known.empty(),
            summary.Stdout.find("known_") == std::string::npos)
      << summary.Stdout;

  const fs::path planFile = Dir / "plan.csv";
  WriteFile(planFile, print.Stdout);
  const support::Outcome check =
      Run({"--check", planFile.string(), "--time-limit", "0.5"});
  EXPECT_EQ(check.Status, 0) << check.Stderr;
  EXPECT_EQ(check.Stdout.rfind(shop::messages::PlanFeasible, 0), 0U)
      << check.Stdout;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, EveryMode,
    testing::Values(
        SizeCase{"Ft06", "orlib", "ft06.txt"},
        SizeCase{"Ft10Json", "json", "ft10.json", 0, 0, "known_optimum,930\n"},
        SizeCase{"La21", "orlib", "la21.txt"},
        SizeCase{"Abz7", "orlib", "abz7.txt"},
        SizeCase{"Ta01Taillard", "taillard", "ta01.taillard.txt", 0, 0,
                 "known_lower_bound,1231\nknown_upper_bound,1231\n"},
        SizeCase{"Ta71", "orlib", "ta71.txt"},
        SizeCase{"TwoThousandParts", "orlib", "", 2000, 10},
        SizeCase{"TwoHundredMachines", "orlib", "", 50, 200}),
    support::ByName());

} // namespace
