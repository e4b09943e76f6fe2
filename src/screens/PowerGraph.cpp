// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/PowerGraph.h"

#include <algorithm>
#include <cstdint>

#include "game/Game.h"
#include "platform/Translation.h"
#include "game/Widgets.h"
#include "game/ValueFiles.h"
#include "battle/model/BattleState.h"
#include "stats/StatsTable.h"

namespace tarvoss {

namespace {

// Turns the trend lists of the battle's colours into screen points and draws them on a page with
// axes, titles and a legend. powerGraphPoints only reads the battle and does the arithmetic.
// drawPowerGraph draws the axes and the legend first and joins the points into lines only if there
// are any. Arrays indexed by colour here share the order of kEveryColour.
constexpr float kOriginX = 100, kOriginY = 930;
constexpr float kXAxisEnd = 800, kYAxisTop = 650, kYAxisBottom = 936;
constexpr double kWidth = 700, kHeight = 286;
constexpr float kAxisWidth = 12, kLineWidth = 4;
constexpr float kTitleSize = 25, kNumberSize = 25;
constexpr tv::Color kBlack{0, 0, 0};
constexpr tv::Color kLineColours[4] = {{255, 0, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 0}};

void line(Game& g, tv::Group& page, tv::Vec2 from, tv::Vec2 to, tv::Color colour, float width,
          const std::string& name) {
    auto l = g.pf.display.newLine(from, to, &page);
    l->color = colour;
    l->strokeWidth = width;
    l->name = name;
}

void text(Game& g, tv::Group& page, const std::string& s, float x, float y, tv::Font font, float size,
          const std::string& name) {
    auto t = g.pf.display.newText(s, x, y, font, size, &page);
    t->color = kBlack;
    t->name = name;
}

void drawAxes(Game& g, tv::Group& page) {
    text(g, page, tv::tr("POWER GRAPH"), 427, 612, tv::Font::Stencil, kTitleSize, "graphTitle");
    text(g, page, tv::tr("Turns Played"), 450, 962, tv::Font::Stencil, kTitleSize, "xAxisTitle");
    // Made directly rather than through text(), which returns nothing, because this title still
    // has to be turned.
    auto yTitle = g.pf.display.newText(tv::tr("Total HP"), 62, 790, tv::Font::Stencil, kTitleSize, &page);
    yTitle->color = kBlack;
    yTitle->rotation = -90;
    yTitle->name = "yAxisTitle";
    line(g, page, {kOriginX, kOriginY}, {kXAxisEnd, kOriginY}, kBlack, kAxisWidth, "xAxis");
    line(g, page, {kOriginX, kYAxisTop}, {kOriginX, kYAxisBottom}, kBlack, kAxisWidth, "yAxis");
}

void drawLines(Game& g, tv::Group& page, const PowerGraphPoints& graph) {
    text(g, page, statText(graph.n), kXAxisEnd, 958, tv::Font::Calibri, kNumberSize, "xAxisNumber");
    text(g, page, statText(graph.top), 66, kYAxisTop, tv::Font::Calibri, kNumberSize, "yAxisNumber");
    for (std::size_t c = 0; c < graph.points.size(); ++c) {
        if (!tookPart(g, kEveryColour[c])) continue;  // no flat line for a colour nobody played
        const auto& pts = graph.points[c];
        std::string name = std::string("trend") + BattleState::kColours[c] + "Line";
        // Writing k + 1 < size, not k < size - 1, keeps the unsigned arithmetic from wrapping on
        // an empty list. Three points give two segments.
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) line(g, page, pts[k], pts[k + 1], kLineColours[c], kLineWidth, name);
        // One round closed: its strength is drawn flat across the round, up to the axis's "1".
        if (pts.size() == 1) line(g, page, pts[0], {kXAxisEnd, pts[0].y}, kLineColours[c], kLineWidth, name);
    }
}

}  // namespace

std::optional<PowerGraphPoints> powerGraphPoints(const BattleState& b) {
    if (b.turnsPlayed <= 1) return std::nullopt;
    PowerGraphPoints graph;
    std::size_t n = SIZE_MAX;
    double highest = 0;
    for (Colour colour : kEveryColour) {
        const auto& trend = b.colour(colour).trend;
        // The shortest list sets the count, so trend[k - 1] below stays in range for each colour
        // even if one list is longer.
        n = std::min(n, trend.size());
        for (double v : trend) highest = std::max(highest, v);
    }
    if (n == 0) return std::nullopt;  // no round recorded after all: nothing to draw
    graph.n = static_cast<int>(n);
    // The added 10 keeps the divisor below above zero when no value is above zero, and leaves room
    // over the highest point. With a highest value of 90, top is 100 and yStep 2.86.
    graph.top = highest + 10;
    graph.xStep = kWidth / graph.n;
    graph.yStep = kHeight / graph.top;
    for (std::size_t c = 0; c < graph.points.size(); ++c) {
        const auto& trend = b.colour(kEveryColour[c]).trend;
        for (std::size_t k = 1; k <= n; ++k) {
            // The first point sits on the y axis itself. With n = 7 the step is 100 and the points
            // fall at 100, 300, 400 and so on to 800. With n = 1 the step is 700, and without this
            // case the single point would land at 800, leaving the flat line no length.
            float x = k == 1 ? kOriginX : static_cast<float>(kOriginX + graph.xStep * static_cast<double>(k));
            // Screen y grows downwards, so the height is subtracted from the origin: at a yStep of
            // 2.86 a value of 50 lies 143 above the axis, at y 787.
            float y = static_cast<float>(kOriginY - graph.yStep * trend[k - 1]);
            graph.points[c].push_back({x, y});
        }
    }
    return graph;
}

// Under the graph: each colour that took part, its insignia, its name and its line.
void drawLegend(Game& g, tv::Group& page) {
    constexpr float kY = 988, kItemW = 150, kSymbolSize = 20, kSwatchW = 28;
    int shown = 0;
    for (Colour colour : kEveryColour) shown += tookPart(g, colour);
    // Centres the row of items on x 427: four items start at 427 - 300 + 20 = 147, two at 297.
    float x = 427 - kItemW * static_cast<float>(shown) / 2 + 20;
    for (std::size_t c = 0; c < 4; ++c) {
        if (!tookPart(g, kEveryColour[c])) continue;
        const std::string colour = BattleState::kColours[c];
        auto symbol = g.pf.display.newImage(colour + "Symbol.png", x, kY, &page);
        symbol->name = "legend" + colour;
        scaleToSide(*symbol, kSymbolSize);
        line(g, page, {x + 22, kY}, {x + 22 + kSwatchW, kY}, kLineColours[c], kLineWidth, "legend" + colour + "Line");
        auto label = g.pf.display.newText(tv::tr(colour), 0, kY, tv::Font::Calibri, 18, &page);
        label->color = kBlack;
        // A text is placed by its centre and its width is known only once made, so it is created
        // at 0 and then moved. Its left edge lands at x + 58, 8 past the end of the line sample.
        label->x = x + 30 + kSwatchW + label->width() / 2;
        x += kItemW;
    }
}

void drawPowerGraph(Game& g, tv::Group& page) {
    drawAxes(g, page);
    drawLegend(g, page);
    auto graph = powerGraphPoints(g.battle);
    if (!graph) return;
    g.print("xTickInterval = " + formatValue(graph->xStep));
    g.print("yTickInterval = " + formatValue(graph->yStep));
    drawLines(g, page, *graph);
}

}  // namespace tarvoss
