/*
 * Tests how a schedule written as CSV text is read and then checked against the example's data.
 * ReadPlan splits the text into rows and unreadable lines, CheckPlan holds the rows against a
 * loaded model, and the problems from either are compared as finished messages. Further cases give
 * CheckReport paths that cannot be read as a plan. The last test drives ReadPlanLines and
 * PlanChecker directly, both reporting into one bounded PlanProblems, to pin which faults are kept
 * and how many are counted.
 */
#include "plan_check.h"

#include "dispatch.h"
#include "example_data.h"
#include "files.h"
#include "messages.h"
#include "param_name.h"
#include "quality_report.h"
#include "source_loader.h"
#include "sys/file_reader.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace shop {
namespace {

using namespace std::string_literals;

// Problems are compared as the text a user reads, so a change of wording in messages fails these
// tests as well as a change in the checks.
std::vector<std::string> Lines(const std::vector<PlanProblem> &problems) {
  std::vector<std::string> lines;
  for (const PlanProblem &problem : problems) {
    lines.push_back(messages::PlanProblemLine(problem));
  }
  return lines;
}

struct ReadCase {
  const char *Name;
  const char *Text;
  // Counted from 1, with the header and empty lines included, so that messages match what an
  // editor shows.
  std::vector<std::int64_t> RowLines;
  std::vector<std::string> Unreadable;
};

class Reading : public testing::TestWithParam<ReadCase> {};

TEST_P(Reading, RowsAndUnreadableLines) {
  const Plan plan = ReadPlan(GetParam().Text);
  std::vector<std::int64_t> rowLines;
  for (const PlanRow &row : plan.Rows) {
    rowLines.push_back(row.Line);
  }
  // Only the line numbers of the rows are compared; the numbers within a row are left to the
  // Checking cases.
  EXPECT_EQ(rowLines, GetParam().RowLines);
  EXPECT_EQ(Lines(plan.Unreadable), GetParam().Unreadable);
}

INSTANTIATE_TEST_SUITE_P(
    Plan, Reading,
    testing::Values(
        ReadCase{
            "TheTablesOwnFormat", ExampleCsv, {2, 3, 4, 5, 6, 7, 8, 9, 10}, {}},
        // From a spreadsheet: CR LF, blanks around numbers, an empty line.
        ReadCase{"CrLfBlanksAndEmptyLines",
                 "part,step,machine,start,finish\r\n\r\n 1 , 1,1,0,3 \r\n",
                 {3},
                 {}},
        ReadCase{"NoHeader",
                 "1,1,1,0,3\n",
                 {1},
                 {"строка 1: нет заголовка part,step,machine,start,finish"}},
        ReadCase{
            "Empty", "", {}, {"нет заголовка part,step,machine,start,finish"}},
        ReadCase{
            "NotFiveWholeNumbers",
            "part,step,machine,start,finish\n1,1,1,0\n1,1,1,0,3,4\n"
            "1,1,1,x,3\n1,1,1,,3\n1,1,1,0,9223372036854775808\n1,1,1,0,3\n",
            {7},
            {"строка 2: не пять целых чисел через запятую: "
             "part,step,machine,start,finish",
             "строка 3: не пять целых чисел через запятую: "
             "part,step,machine,start,finish",
             "строка 4: не пять целых чисел через запятую: "
             "part,step,machine,start,finish",
             "строка 5: не пять целых чисел через запятую: "
             "part,step,machine,start,finish",
             "строка 6: не пять целых чисел через запятую: "
             "part,step,machine,start,finish"}}),
    support::ByName());

struct CheckCase {
  const char *Name;
  const char *Plan; // rows of a plan of ExampleData, after the header
  // In the order reported: by line, then the missing operations, which belong to no line.
  std::vector<std::string> Problems;
};

class Checking : public testing::TestWithParam<CheckCase> {};

TEST_P(Checking, ProblemsOfAPlanOfTheExample) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, ExampleData), std::nullopt);
  const Plan plan = ReadPlan(std::string("part,step,machine,start,finish\n") +
                             GetParam().Plan);
  // Stops at a mistyped case, whose lost row would otherwise show up as a missing operation.
  ASSERT_EQ(plan.Unreadable, std::vector<PlanProblem>{});
  EXPECT_EQ(Lines(CheckPlan(model.Shop, plan.Rows)), GetParam().Problems);
}

// The rule's schedule of the example, part by part: machine 1 runs parts
// 1, 3, 2; machine 2 parts 2, 1, 3; machine 3 parts 3, 2, 1.
constexpr const char *ByPart = "1,1,1,0,3\n1,2,2,5,7\n1,3,3,7,11\n"
                               "2,1,2,0,5\n2,2,3,5,6\n2,3,1,7,9\n"
                               "3,1,3,0,3\n3,2,1,3,7\n3,3,2,7,8\n";

INSTANTIATE_TEST_SUITE_P(
    Plan, Checking,
    testing::Values(
        CheckCase{"TheRulesSchedule", ExampleCsv + 31, {}},
        CheckCase{"AnyRowOrder", ByPart, {}},
        // Part 1's last operation later and part 3's first at once: still
        // feasible, though longer.
        CheckCase{"FeasibleButLonger",
                  "1,1,1,0,3\n1,2,2,5,7\n1,3,3,20,24\n"
                  "2,1,2,0,5\n2,2,3,5,6\n2,3,1,7,9\n"
                  "3,1,3,0,3\n3,2,1,3,7\n3,3,2,7,8\n",
                  {}},
        CheckCase{"WrongMachineAndDuration",
                  "1,1,2,0,4\n1,2,2,5,7\n1,3,3,7,11\n"
                  "2,1,2,0,5\n2,2,3,5,6\n2,3,1,7,9\n"
                  "3,1,3,0,3\n3,2,1,3,7\n3,3,2,7,8\n",
                  {"строка 2: деталь 1 на шаге 1 обрабатывается на станке 1",
                   "строка 2: длительность 4, а время обработки детали 1 на "
                   "станке 1 равно 3",
                   "строка 5: станок 2 ещё занят деталью 1 до 4 (строка 2)"}},
        CheckCase{"NegativeStartAndRouteOrder",
                  "1,1,1,-3,0\n1,2,2,5,7\n1,3,3,7,11\n"
                  "2,1,2,0,5\n2,2,3,5,6\n2,3,1,7,9\n"
                  "3,1,3,0,3\n3,2,1,2,6\n3,3,2,7,8\n",
                  {"строка 2: начало раньше нуля: -3",
                   "строка 9: начало в 2, раньше окончания шага 1 этой детали "
                   "в 3 (строка 8)"}},
        CheckCase{"TwoAtOnceOnAMachine",
                  "1,1,1,0,3\n1,2,2,5,7\n1,3,3,7,11\n"
                  "2,1,2,0,5\n2,2,3,5,6\n2,3,1,6,8\n"
                  "3,1,3,0,3\n3,2,1,3,7\n3,3,2,7,8\n",
                  {"строка 7: станок 1 ещё занят деталью 3 до 7 (строка 9)"}},
        CheckCase{"RepeatedMissingAndUnknown",
                  "1,1,1,0,3\n1,1,1,0,3\n1,2,2,5,7\n"
                  "2,1,2,0,5\n2,2,3,5,6\n2,3,1,7,9\n4,1,1,20,21\n"
                  "3,1,3,0,3\n3,2,1,3,7\n3,3,2,7,8\n",
                  {"строка 3: эта операция уже есть в строке 2",
                   "строка 8: у детали 4 нет операции на шаге 1",
                   "нет операции детали 1 на шаге 3 (станок 3)"}}),
    support::ByName());

// A plan that is not read at all says why in the words the loader gives
// the same faults of a data file.
struct UnreadCase {
  const char *Name;
  // Makes the plan's file in dir; its path.
  std::function<std::string(const TempDir &dir)> Plan;
  // A string of its own, because strerror may reuse its buffer on the next call.
  std::string Reason;
};

class PlanNotRead : public testing::TestWithParam<UnreadCase> {};

TEST_P(PlanNotRead, SaysWhyInTheLoadersWords) {
  const TempDir dir;
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, ExampleData), std::nullopt);
  ASSERT_EQ(Schedule(model), std::nullopt);
  // Built only now, as the folder's name is not known when the cases are listed; dir must outlive
  // the report.
  const std::string path = GetParam().Plan(dir);
  const Printout printout = CheckReport(model, path, 1);
  EXPECT_EQ(printout.Status, StatusFailed);
  EXPECT_EQ(printout.Output, "");
  EXPECT_EQ(printout.Errors, "Не удалось прочитать план\n" + path + '\n' +
                                 GetParam().Reason + '\n');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanNotRead,
    testing::Values(
        UnreadCase{
            "Missing",
            [](const TempDir &dir) { return (dir / "none.csv").string(); },
            std::strerror(ENOENT)},
        UnreadCase{"Folder",
                   [](const TempDir &dir) { return dir.Path().string(); },
                   std::strerror(EISDIR)},
        UnreadCase{"Device", [](const TempDir &) { return "/dev/null"; },
                   "не обычный файл"},
        // Sparse: no disk taken for the bytes beyond the bound.
        UnreadCase{"BeyondTheBound",
                   [](const TempDir &dir) {
                     const auto path = dir / "big.csv";
                     // resize_file needs an existing file; one byte past the bound is the smallest
                     // size that must be refused.
                     WriteFile(path, "");
                     std::filesystem::resize_file(path, MaxReadBytes + 1);
                     return path.string();
                   },
                   "больше 16 МиБ"}),
    support::ByName());

// Only the first faults by line are kept, whichever pass finds them: an
// overlap on line 2, found once every row is in, goes before the lines
// that are no rows; the missing operations, on no line, come last.
TEST(Checking, KeepsTheFirstFaultsByLineAndCountsThemAll) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, ExampleData), std::nullopt);
  std::string text = "part,step,machine,start,finish\n3,2,1,2,6\n1,1,1,0,3\n";
  for (int i = 0; i < 300; ++i) {
    text += "x\n";
  }
  // A bound of 3 cuts off among the unreadable lines, while 400 leaves room for every fault; the
  // count must be the same for both.
  for (const std::size_t shown : {std::size_t{3}, std::size_t{400}}) {
    PlanProblems problems(shown);
    PlanChecker checker(model.Shop, problems);
    ReadPlanLines(
        text, [&checker](const PlanRow &row) { checker.Add(row); }, problems);
    // Has to come before the count is taken, since the overlap and the missing operations are
    // found only here.
    checker.Finish();
    // One overlap, 300 unreadable lines, and 7 missing operations: the example has 9 and the text
    // gives 2.
    EXPECT_EQ(problems.Count(), 1 + 300 + 7);
    const std::vector<std::string> lines = Lines(problems.Shown());
    ASSERT_EQ(lines.size(), std::min<std::size_t>(shown, 308));
    EXPECT_EQ(lines[0],
              "строка 2: станок 1 ещё занят деталью 1 до 3 (строка 3)");
    EXPECT_EQ(lines[1], "строка 4: "s + messages::PlanUnreadableRow());
    EXPECT_EQ(lines[2], "строка 5: "s + messages::PlanUnreadableRow());
    if (shown > 300) {
      // Index 0 is the overlap and 1 to 300 are the unreadable lines, so 301 is the first missing
      // operation: part 1 has step 1, but not step 2 on machine 2.
      EXPECT_EQ(lines[301], messages::PlanMissing(1, 2, 2));
    }
  }
}

} // namespace
} // namespace shop
