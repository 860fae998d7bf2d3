#include "edited_plan.h"

#include "dispatch.h"
#include "example_data.h"
#include "messages.h"
#include "plan_check.h"
#include "random_instance.h"
#include "schedule_table.h"
#include "source_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace shop {
namespace {

ShopModel Scheduled(const char *data) {
  ShopModel model;
  EXPECT_FALSE(LoadSourceText(model, data));
  EXPECT_FALSE(Schedule(model));
  return model;
}

// The plan's schedule in the rule's model, as the window shows it.
ShopModel Shown(const ShopModel &rule, const EditedPlan &plan) {
  ShopModel model = rule;
  model.Schedule = plan.Schedule();
  return model;
}

// The one checker passes it, and each start is the earliest its machine's
// order and its route allow, or its pin.
void ExpectEarliestFeasible(const ShopModel &rule, const EditedPlan &plan) {
  const ShopModel model = Shown(rule, plan);
  EXPECT_EQ(CheckPlan(model.Shop, PlanOf(ScheduleRows(model))),
            std::vector<PlanProblem>{});
  const Timetable &schedule = plan.Schedule();
  const Instance &shop = model.Shop;
  for (std::int32_t m = 0; m < schedule.MachineCount(); ++m) {
    const auto on = schedule.OnMachine(m);
    for (std::size_t i = 0; i < on.size(); ++i) {
      const std::uint32_t op = on[i];
      Time earliest = 0;
      if (op > 0 && PartOf(shop, op) == PartOf(shop, op - 1)) {
        earliest = schedule.Starts[op - 1] + shop.Operations[op - 1].Duration;
      }
      if (i > 0) {
        earliest = std::max(earliest, schedule.Starts[on[i - 1]] +
                                          shop.Operations[on[i - 1]].Duration);
      }
      EXPECT_EQ(schedule.Starts[op], plan.PinOf(op).value_or(earliest));
    }
  }
}

// The worked example's operations by part and step (1-based).
std::uint32_t Op(const ShopModel &model, std::int32_t part, std::int32_t step) {
  return *OperationAt(model.Shop, part, step);
}

TEST(EditedPlan, TheRulesScheduleIsItsOwnPlan) {
  const ShopModel rule = Scheduled(ExampleData);
  const EditedPlan plan(rule.Shop, rule.Schedule);
  EXPECT_EQ(ScheduleCsv(Shown(rule, plan)), ExampleCsv);
  for (std::uint32_t op = 0; op < rule.Shop.Operations.size(); ++op) {
    EXPECT_FALSE(plan.PinOf(op));
  }
  ExpectEarliestFeasible(rule, plan);
  EXPECT_FALSE(plan.CanUndo());
}

TEST(EditedPlan, AMoveRecomputesTheEarliestScheduleAndMarksWhatMoved) {
  const ShopModel rule = Scheduled(ExampleData);
  EditedPlan plan(rule.Shop, rule.Schedule);
  // Machine 2 does part 3's last operation before part 1's second.
  const std::uint32_t moved = Op(rule, 3, 3);
  EXPECT_EQ(plan.TryMove(moved, 1).Makespan, 14);
  EXPECT_EQ(ScheduleCsv(Shown(rule, plan)), ExampleCsv); // only tried
  const EditedPlan::Outcome outcome = plan.Move(moved, 1);
  EXPECT_EQ(outcome.Makespan, 14);
  EXPECT_EQ(outcome.Refusal, "");
  EXPECT_EQ(ScheduleCsv(Shown(rule, plan)),
            "part,step,machine,start,finish\n"
            "1,1,1,0,3\n3,2,1,3,7\n2,3,1,7,9\n"
            "2,1,2,0,5\n3,3,2,7,8\n1,2,2,8,10\n"
            "3,1,3,0,3\n2,2,3,5,6\n1,3,3,10,14\n");
  EXPECT_EQ(plan.Changed(), (std::vector<std::uint32_t>{
                                Op(rule, 1, 2), Op(rule, 1, 3), moved}));
  EXPECT_EQ(plan.PositionOf(moved), 1U);
  ExpectEarliestFeasible(rule, plan);
}

TEST(EditedPlan, ACircleIsRefusedWithItsOperationsAndChangesNothing) {
  const ShopModel rule = Scheduled(ExampleData);
  EditedPlan plan(rule.Shop, rule.Schedule);
  ASSERT_TRUE(plan.Move(Op(rule, 3, 3), 1).Makespan);
  const std::string before = ScheduleCsv(Shown(rule, plan));
  // Part 1 first on machine 3 would wait for part 3 there, through part
  // 3's machines 1 and 2 and part 1's machine 2; the circle is told from
  // its first operation in the data's order.
  const EditedPlan::Outcome refused = plan.Move(Op(rule, 1, 3), 0);
  EXPECT_FALSE(refused.Makespan);
  EXPECT_EQ(refused.Refusal,
            "Так нельзя: операции ждали бы друг друга по кругу: "
            "деталь 1 на станке 3 → деталь 3 на станке 3 → "
            "деталь 3 на станке 1 → деталь 3 на станке 2 → "
            "деталь 1 на станке 2 → деталь 1 на станке 3.");
  EXPECT_EQ(plan.TryMove(Op(rule, 1, 3), 0).Refusal, refused.Refusal);
  EXPECT_EQ(ScheduleCsv(Shown(rule, plan)), before);
  EXPECT_EQ(plan.PositionOf(Op(rule, 1, 3)), 2U);
  // Undo takes back the move before, not the refused one.
  ASSERT_TRUE(plan.Undo());
  EXPECT_EQ(ScheduleCsv(Shown(rule, plan)), ExampleCsv);
}

TEST(EditedPlan, APinHoldsOrSaysWhatItWaitsFor) {
  const ShopModel rule = Scheduled(ExampleData);
  EditedPlan plan(rule.Shop, rule.Schedule);
  const std::uint32_t last = Op(rule, 1, 3); // machine 3, at 7 by the rule
  EXPECT_EQ(plan.Pin(last, 6).Refusal,
            "Начало не удержать: деталь 1 на станке 3 закреплена на 6, а "
            "начать её можно не раньше 7: до тех пор деталь 1 "
            "обрабатывается на станке 2.");
  EXPECT_FALSE(plan.PinOf(last));
  // Past the data's horizon, and as late as a time can be.
  for (const Time late :
       {Time{FarFuture} - 4, Time{9'223'372'036'854'775'807}}) {
    EXPECT_EQ(plan.Pin(last, late).Refusal, messages::EditBeyondHorizon);
  }
  EXPECT_EQ(plan.Pin(last, 9).Makespan, 13);
  EXPECT_EQ(plan.Schedule().Starts[last], 9);
  ExpectEarliestFeasible(rule, plan);
  // Part 3's last operation before part 1's second on machine 2 would start
  // part 1's last at 10.
  EXPECT_EQ(plan.Move(Op(rule, 3, 3), 1).Refusal,
            "Начало не удержать: деталь 1 на станке 3 закреплена на 9, а "
            "начать её можно не раньше 10: до тех пор деталь 1 "
            "обрабатывается на станке 2.");
  // Part 2's last operation waits for part 3 on machine 1 until 7.
  EXPECT_EQ(plan.Pin(Op(rule, 2, 3), 6).Refusal,
            "Начало не удержать: деталь 2 на станке 1 закреплена на 6, а "
            "начать её можно не раньше 7: до тех пор станок 1 занят "
            "деталью 3.");
  ASSERT_TRUE(plan.Pin(last, std::nullopt).Makespan);
  EXPECT_FALSE(plan.PinOf(last));
  EXPECT_EQ(ScheduleCsv(Shown(rule, plan)), ExampleCsv);
}

TEST(EditedPlan, APlanWithIdleTimeIsKeptByItsPins) {
  const ShopModel rule = Scheduled(ExampleData);
  ShopModel given = rule;
  // Part 2's last operation two units later than it could.
  std::vector<ScheduledOperation> rows = ScheduleRows(rule);
  rows[2].Start += 2;
  rows[2].Finish += 2;
  ASSERT_EQ(CheckPlan(given.Shop, PlanOf(rows)), std::vector<PlanProblem>{});
  TakeSchedule(given, rows);
  const EditedPlan plan(given.Shop, given.Schedule);
  EXPECT_EQ(ScheduleCsv(Shown(given, plan)), ScheduleCsv(given));
  EXPECT_EQ(plan.PinOf(Op(rule, 2, 3)), 9);
  ExpectEarliestFeasible(given, plan);
}

std::size_t Below(std::mt19937 &random, std::size_t count) {
  return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

TEST(EditedPlan, APlanTextIsTakenOnlyWhenItFitsTheData) {
  const ShopModel rule = Scheduled(ExampleData);
  ShopModel model = rule;
  EditedPlan plan(rule.Shop, rule.Schedule);
  ASSERT_TRUE(plan.Move(Op(rule, 3, 3), 1).Makespan);
  const std::string saved = ScheduleCsv(Shown(rule, plan));
  EXPECT_EQ(TakePlan(model, saved).Count, 0);
  EXPECT_EQ(ScheduleCsv(model), saved);
  // Machine 2 twice at once on line 6: named, and nothing taken.
  std::string overlapping = ExampleCsv;
  overlapping.replace(overlapping.find("1,2,2,5,7"), 9, "1,2,2,4,6");
  const PlanFaults faults = TakePlan(model, overlapping);
  ASSERT_EQ(faults.Count, 1);
  EXPECT_EQ(faults.Shown.front().Line, 6);
  EXPECT_EQ(ScheduleCsv(model), saved);
}

// Another plan's orders taken whole, in one change undone whole: the same
// schedule as that plan where no pin is in the way, refused with its reason
// where one is.
TEST(EditedPlan, AReorderTakesAnotherPlansOrdersInOneChange) {
  const ShopModel rule = Scheduled(ExampleData);
  EditedPlan moved(rule.Shop, rule.Schedule);
  ASSERT_TRUE(moved.Move(Op(rule, 3, 3), 1).Makespan);
  ASSERT_TRUE(moved.Move(Op(rule, 1, 1), 2).Makespan);
  EditedPlan plan(rule.Shop, rule.Schedule);
  ASSERT_EQ(plan.Reorder(moved.Schedule().Starts).Makespan,
            moved.Schedule().Makespan);
  EXPECT_EQ(ScheduleCsv(Shown(rule, plan)), ScheduleCsv(Shown(rule, moved)));
  ExpectEarliestFeasible(rule, plan);
  ASSERT_TRUE(plan.Undo());
  EXPECT_FALSE(plan.CanUndo());
  EXPECT_EQ(ScheduleCsv(Shown(rule, plan)), ScheduleCsv(rule));
  // An operation the moved plan starts later pinned where the rule has
  // it: the moved plan's orders cannot keep it there.
  std::uint32_t pinned = 0;
  while (moved.Schedule().Starts[pinned] <= rule.Schedule.Starts[pinned]) {
    ASSERT_LT(++pinned, rule.Shop.Operations.size());
  }
  ASSERT_TRUE(plan.Pin(pinned, rule.Schedule.Starts[pinned]).Makespan);
  const std::string before = ScheduleCsv(Shown(rule, plan));
  const EditedPlan::Outcome refused = plan.Reorder(moved.Schedule().Starts);
  EXPECT_FALSE(refused.Makespan);
  EXPECT_NE(refused.Refusal, "");
  EXPECT_EQ(ScheduleCsv(Shown(rule, plan)), before);
}

// Random moves and pins on random shops: every plan taken is feasible and
// earliest, a refusal changes nothing, and undoing every change gives back
// the rule's schedule byte for byte, redoing them the last plan.
TEST(EditedPlan, RandomChangesUndoAndRedoToTheSameBytes) {
  std::mt19937 random(20270103);
  for (int round = 0; round < 40; ++round) {
    ShopModel rule;
    rule.Shop = support::RandomShop(random, 2 + round % 6, 1 + round % 5, 9,
                                    round % 2 == 1);
    ASSERT_FALSE(Dispatch(rule.Shop, rule.Schedule));
    EditedPlan plan(rule.Shop, rule.Schedule);
    const auto count = static_cast<std::uint32_t>(rule.Shop.Operations.size());
    for (int change = 0; change < 30; ++change) {
      const auto op = static_cast<std::uint32_t>(Below(random, count));
      const std::string before = ScheduleCsv(Shown(rule, plan));
      EditedPlan::Outcome outcome;
      if (change % 7 == 6) {
        // Back to the rule's orders at once, as far as the pins allow.
        outcome = plan.Reorder(rule.Schedule.Starts);
      } else if (change % 5 == 4) {
        const Time start = plan.Schedule().Starts[op] +
                           static_cast<Time>(Below(random, 3)) - 1;
        outcome = plan.Pin(op, Below(random, 4) == 0 ? std::nullopt
                                                     : std::optional(start));
      } else {
        const auto machine = rule.Shop.Operations[op].Machine;
        outcome = plan.Move(
            op, Below(random, plan.Schedule().OnMachine(machine).size()));
      }
      if (outcome.Makespan) {
        ASSERT_EQ(outcome.Refusal, "");
        EXPECT_EQ(*outcome.Makespan, plan.Schedule().Makespan);
        ExpectEarliestFeasible(rule, plan);
      } else {
        EXPECT_NE(outcome.Refusal, "");
        EXPECT_EQ(ScheduleCsv(Shown(rule, plan)), before);
      }
    }
    const std::string last = ScheduleCsv(Shown(rule, plan));
    while (plan.Undo()) {
    }
    EXPECT_EQ(ScheduleCsv(Shown(rule, plan)), ScheduleCsv(rule));
    while (plan.Redo()) {
    }
    EXPECT_EQ(ScheduleCsv(Shown(rule, plan)), last);
  }
}

} // namespace
} // namespace shop
