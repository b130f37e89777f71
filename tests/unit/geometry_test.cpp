#include <gtest/gtest.h>
#include "geometry.h"

static const HostMetrics kMetrics = { 4, 4, 19, 1280, 1024 };

TEST(HostGeometry, LayoutFromTheLineHeight)
{
    HostLayout l = Geometry_Layout(24, 16);
    EXPECT_EQ(l.buttonWidth, 72);
    EXPECT_EQ(l.minWidth, 216);
    EXPECT_EQ(l.clientDepth, 3 * 24 + 3 * 16);
    EXPECT_EQ(Geometry_WindowDepth(l, kMetrics), 120 + 19 + 8);
}

TEST(HostGeometry, StartPlaceKeepsTheWindowOnTheScreen)
{
    HostLayout l = Geometry_Layout(24, 16);
    const struct {
        const char *name;
        int left, top, clientWidth;
        HostPlace place;
    } cases[] = {
        { "as stored", 100, 50, 480, { 100, 50, 488, 147 } },
        { "raised to the least width", 0, 0, 10, { 0, 0, 224, 147 } },
        { "lowered to the screen", 0, 0, 5000, { -8, 0, 1288, 147 } },
        { "flush right", 1000, 0, 480, { 1280 - 488, 0, 488, 147 } },
        { "ends one short of the edge", 1280 - 489, 0, 480, { 1280 - 489, 0, 488, 147 } },
        { "ends on the edge", 1280 - 488, 0, 480, { 1280 - 488, 0, 488, 147 } },
        { "flush bottom", 0, 1000, 480, { 0, 1024 - 147, 488, 147 } },
    };
    for (const auto &c : cases) {
        HostPlace p = Geometry_StartPlace(l, kMetrics, c.left, c.top, c.clientWidth);
        EXPECT_EQ(p.left, c.place.left) << c.name;
        EXPECT_EQ(p.top, c.place.top) << c.name;
        EXPECT_EQ(p.width, c.place.width) << c.name;
        EXPECT_EQ(p.height, c.place.height) << c.name;
    }
}
