// Where the window's frame goes in the screen's available area.
#include "desktop/screen_fit.h"
#include "param_name.h"

#include <gtest/gtest.h>

#include <QRect>

namespace {

// Checks FitFrame as a pure calculation on rectangles, with no window or screen involved. Each row
// pairs a frame and an area with the one rectangle expected back, and a single parameterized test
// compares them exactly, in position and size.
struct FitCase {
  const char *Name;
  QRect Frame;
  // Need not start at 0, 0: a panel at the top gives a top of 30, which the fitted frame must
  // respect.
  QRect Area;
  QRect Fitted;
};

class FittingTheFrame : public testing::TestWithParam<FitCase> {};

TEST_P(FittingTheFrame, MovesFirstAndShrinksOnlyWhatIsTooLarge) {
  const FitCase &c = GetParam();
  EXPECT_EQ(FitFrame(c.Frame, c.Area), c.Fitted);
}

// The designed frame with openbox's borders: 860 x 489 at 253, 192.
const QRect Designed(253, 192, 860, 489);
// Each axis is settled by itself. In 960 x 600 the left becomes 960 - 860 = 100 and the top 600 -
// 489 = 111; in 800 x 600 the width is cut to 800 at left 0, while the height stays 489.
INSTANTIATE_TEST_SUITE_P(
    Cases, FittingTheFrame,
    testing::Values(
        FitCase{"FitsAndStays", Designed, {0, 0, 1280, 1024}, Designed},
        FitCase{"ExactlyAtTheEdges",
                {0, 0, 860, 489},
                {0, 0, 860, 489},
                {0, 0, 860, 489}},
        // Scale 2 on 1920 x 1200: 960 x 600 logical.
        FitCase{"OffTheBottomRightMovedUpAndLeft",
                Designed,
                {0, 0, 960, 600},
                {100, 111, 860, 489}},
        FitCase{"AboveAPanelMovedDown",
                {100, 0, 860, 489},
                {0, 30, 1280, 994},
                {100, 30, 860, 489}},
        FitCase{"OffTheLeftMovedRight",
                {-50, 100, 860, 489},
                {0, 0, 1280, 1024},
                {0, 100, 860, 489}},
        FitCase{"WiderThanTheAreaShrunkInWidthOnly",
                Designed,
                {0, 0, 800, 600},
                {0, 111, 800, 489}},
        FitCase{"LargerThanTheAreaTakesItAll",
                Designed,
                {10, 20, 640, 480},
                {10, 20, 640, 480}}),
    support::ByName());

} // namespace
