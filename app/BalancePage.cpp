/*
 * Turns the finished balance runs into one self-contained HTML page of inline SVG plots and
 * tables. BalancePage::Write calls the plots in page order; each finds its largest value, has
 * NiceScale round it into an axis, and maps values to pixels through a Frame. SVG paints in
 * document order, so background and grid are written first, then failure bands, bars, lines and
 * dots. Markup goes straight to the stream, so each OpenPlot needs its ClosePlot before other HTML
 * follows. The levels are read in the order given, and their positions serve as slots.
 */
#include "app/BalancePage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "app/BalanceTable.h"
#include "game/core/GameManager.h"
#include "game/ui/UpgradeButton.h"

namespace hl::app {
namespace {

constexpr const char* kBlue = "#1f77b4";
constexpr const char* kLightBlue = "#9ecae1";
constexpr const char* kRed = "#d62728";
constexpr const char* kOrange = "#ff7f0e";
constexpr const char* kPurple = "#9467bd";
constexpr const char* kGrey = "#a0a0a0";
constexpr const char* kInk = "#333333";

constexpr double kPlotWidth = 860, kPlotHeight = 220;
// The right margin holds the legends and the upgrade labels, which are drawn outside the frame:
// 860 - 56 - 150 leaves 654 pixels for the slots.
constexpr double kMarginLeft = 56, kMarginRight = 150, kMarginTop = 12, kMarginBottom = 34;
constexpr double kPanelWidth = 260, kPanelHeight = 150;  // one level's panel of the gate plot
constexpr int kPanelsPerRow = 4;
// Bounds the loop in Thresholds, however low the prices are against the savings.
constexpr int kMaxUpgradeLevels = 40;                   // thresholds drawn at most, per upgrade

std::string F(double v) { return BalanceTable::Fixed(v, 1); }

std::string Colour(unsigned rgb) {
    // Room for '#', six hex digits and the terminating zero, so the value must fit in 24 bits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb);
    return text;
}

// A round top for an axis holding `top`, and its step: 1, 2 or 5 times a power of ten, four or five steps.
std::pair<double, double> NiceScale(double top) {
    // Nothing to show, or only zeros: a 0 to 1 axis keeps Frame::Y from dividing by zero and log10
    // from getting zero.
    if (top <= 0) return {1, 0.25};
    // For a top of 70 the rough step is 17.5 and its power 10; 1 x 10 is too small, 2 x 10 is
    // enough, so the step is 20 and the axis ends at 80.
    const double rough = top / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (power * m >= rough) {
            step = power * m;
            break;
        }
    // The small subtraction keeps a top already on a step where it is: 80 / 20 must stay 4 even if
    // the division lands a hair above it, or the axis would grow to 100.
    return {std::ceil(top / step - 1e-9) * step, step};
}

// The drawing area of one plot in SVG pixels, with one slot per level along X.
struct Frame {
    // The first four fields are set by position in the brace initialisers, so their order matters.
    double left, top, width, height;
    double yTop = 1, yStep = 0.25;
    size_t slots = 1;

    // Counts at least one slot, so a report without levels does not divide by zero.
    double SlotWidth() const { return width / static_cast<double>(std::max<size_t>(slots, 1)); }
    // The centre of a slot: 20 slots in 654 pixels are 32.7 wide, so slot 0 has its centre 16.35
    // to the right of the left edge.
    double X(size_t slot) const { return left + SlotWidth() * (static_cast<double>(slot) + 0.5); }
    // SVG's Y grows downwards, so the value is subtracted from the bottom edge. Values outside the
    // axis are clamped onto its edges rather than drawn over neighbouring content; yTop must be
    // above zero.
    double Y(double v) const { return top + height - std::clamp(v / yTop, 0.0, 1.0) * height; }
    double Bottom() const { return top + height; }
};

// `extra` is written as raw attributes and must bring its own leading space. SVG does not allow
// negative sizes, hence the clamp to zero.
void Rect(std::ostream& out, double x, double y, double w, double h, const std::string& fill, const char* extra = "") {
    out << "<rect x=\"" << F(x) << "\" y=\"" << F(y) << "\" width=\"" << F(std::max(w, 0.0)) << "\" height=\"" << F(std::max(h, 0.0))
        << "\" fill=\"" << fill << "\"" << extra << "/>";
}

void Text(std::ostream& out, double x, double y, const std::string& text, const char* anchor = "middle", const char* fill = kInk,
          int size = 11) {
    // `y` is the baseline, which is why callers add a few pixels to centre a label on a line. The
    // text is escaped here, so callers pass it plain; escaping it before would show the entities.
    out << "<text x=\"" << F(x) << "\" y=\"" << F(y) << "\" font-size=\"" << size << "\" text-anchor=\"" << anchor << "\" fill=\"" << fill
        << "\">" << BalanceTable::Escaped(text) << "</text>";
}

void Line(std::ostream& out, double x1, double y1, double x2, double y2, const char* stroke, double width = 1, const char* dash = "") {
    // An empty `dash` leaves the attribute out and gives a solid line.
    out << "<line x1=\"" << F(x1) << "\" y1=\"" << F(y1) << "\" x2=\"" << F(x2) << "\" y2=\"" << F(y2) << "\" stroke=\"" << stroke
        << "\" stroke-width=\"" << F(width) << "\"" << (*dash ? std::string(" stroke-dasharray=\"") + dash + "\"" : "") << "/>";
}

void Polyline(std::ostream& out, const std::vector<std::pair<double, double>>& points, const char* stroke, double width = 2) {
    // A single point draws no visible stroke; GatePanel adds dots, so a level with one gate still
    // shows its cash.
    out << "<polyline fill=\"none\" stroke=\"" << stroke << "\" stroke-width=\"" << F(width) << "\" points=\"";
    for (const auto& [x, y] : points) out << F(x) << "," << F(y) << " ";
    out << "\"/>";
}

void Dot(std::ostream& out, double x, double y, const char* fill, double r = 3) {
    out << "<circle cx=\"" << F(x) << "\" cy=\"" << F(y) << "\" r=\"" << F(r) << "\" fill=\"" << fill << "\"/>";
}

// The grid, the Y labels (`unit` after each) and the background of a frame.
void Axes(std::ostream& out, const Frame& f, unsigned background, const std::string& unit = "") {
    Rect(out, f.left, f.top, f.width, f.height, Colour(background));
    // The tolerance keeps the top grid line when repeated adding of the step drifts just past
    // yTop. The step must be positive or the loop would not end.
    for (double v = 0; v <= f.yTop + 1e-9; v += f.yStep) {
        Line(out, f.left, f.Y(v), f.left + f.width, f.Y(v), "#dddddd");
        // Steps below 1 need two decimals, or 0.25 and 0.5 would lose their fraction in the label.
        Text(out, f.left - 6, f.Y(v) + 4, (f.yStep < 1 ? BalanceTable::Fixed(v, 2) : BalanceTable::Fixed(v, 0)) + unit, "end");
    }
}

// Level numbers under the slots; a failing level's slot gets a red band and a red number.
void LevelAxis(std::ostream& out, const Frame& f, const std::vector<BalanceLevel>& levels) {
    for (size_t i = 0; i < levels.size(); ++i) {
        const bool fails = levels[i].Fails();
        // Mostly transparent, as the band is painted over the grid. Callers draw the axis before
        // their bars, so that the bars stay untinted.
        if (fails) Rect(out, f.X(i) - f.SlotWidth() / 2, f.top, f.SlotWidth(), f.height, kRed, " fill-opacity=\"0.18\"");
        Text(out, f.X(i), f.Bottom() + 14, std::to_string(levels[i].level), "middle", fails ? kRed : kInk);
    }
    Text(out, f.left + f.width / 2, f.Bottom() + 29, "level (save index)");
}

void OpenPlot(std::ostream& out, const std::string& title, const std::string& note, double width, double height) {
    out << "<h2>" << BalanceTable::Escaped(title) << "</h2>\n";
    if (!note.empty()) out << "<p class=\"note\">" << BalanceTable::Escaped(note) << "</p>\n";
    out << "<svg class=\"plot\" width=\"" << F(width) << "\" height=\"" << F(height) << "\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"sans-serif\">";
}

void ClosePlot(std::ostream& out) { out << "</svg>\n"; }

void Legend(std::ostream& out, const Frame& f, int row, const char* colour, const std::string& text) {
    // Places the entry in the right margin, 18 pixels below the one before it, so `row` counts
    // from 0.
    const double x = f.left + f.width + 12, y = f.top + 14 + row * 18;
    Rect(out, x, y - 9, 12, 10, colour);
    Text(out, x + 18, y, text, "start");
}

Frame LevelFrame(size_t levels, double top) {
    Frame f{kMarginLeft, kMarginTop, kPlotWidth - kMarginLeft - kMarginRight, kPlotHeight - kMarginTop - kMarginBottom};
    f.slots = levels;
    // `top` is the largest value to be drawn, not the axis end; the rounded axis may reach
    // further.
    const auto [yTop, yStep] = NiceScale(top);
    f.yTop = yTop;
    f.yStep = yStep;
    return f;
}

// Bars per level of `value`, coloured by `colour`; a failing level is marked "fails" on its band.
template <class Value, class ColourOf>
void LevelBars(std::ostream& out, const std::vector<BalanceLevel>& levels, const std::string& title, const std::string& unit,
               unsigned background, Value value, ColourOf colour) {
    double top = 0;
    // std::max needs both arguments of one type, so `value` has to return a double.
    for (const BalanceLevel& l : levels) top = std::max(top, value(l));
    const Frame f = LevelFrame(levels.size(), top);
    OpenPlot(out, title, "", kPlotWidth, kPlotHeight);
    Axes(out, f, background, unit);
    LevelAxis(out, f, levels);
    for (size_t i = 0; i < levels.size(); ++i) {
        const double v = value(levels[i]);
        const double w = f.SlotWidth() * 0.7;
        Rect(out, f.X(i) - w / 2, f.Y(v), w, f.Bottom() - f.Y(v), colour(levels[i]));
        // A level without a passing run has a pass rate and means of 0, so its bar has no height;
        // the word shows that this is a failure and not a missing figure.
        if (levels[i].Fails()) Text(out, f.X(i), f.top + 14, "fails", "middle", kRed, 10);
    }
    Legend(out, f, 0, kBlue, "every run passes");
    Legend(out, f, 1, kOrange, "some runs fail");
    Legend(out, f, 2, kRed, "no run passes");
    ClosePlot(out);
}

// The fail test comes first, so a level with no runs at all is red, not blue. With three runs, two
// passes give orange and three give blue.
const char* PassColour(const BalanceLevel& l) { return l.Fails() ? kRed : l.Passed() < static_cast<int>(l.runs.size()) ? kOrange : kBlue; }

// Mean diamonds a level pays over its passing runs that `pick` chooses; nullopt when it chooses none.
template <class Pick> std::optional<double> MeanPaid(const BalanceLevel& l, Pick pick) {
    double sum = 0;
    int n = 0;
    for (const BalanceRun& r : l.runs)
        if (r.passed && pick(r)) sum += r.diamonds, ++n;
    // Having no matching run is kept apart from a mean of 0, so that the caller can put another
    // figure in its place.
    return n > 0 ? std::optional<double>(sum / n) : std::nullopt;
}

void DiamondsPlot(std::ostream& out, const std::vector<BalanceLevel>& levels, unsigned background) {
    // Both series share one axis, so the larger of the two means sets it and the paired bars can
    // be compared by height.
    double top = 0;
    for (const BalanceLevel& l : levels)
        top = std::max({top, l.Mean([](const BalanceRun& r) { return r.baseDiamonds; }), l.Mean([](const BalanceRun& r) { return r.diamonds; })});
    const Frame f = LevelFrame(levels.size(), top);
    OpenPlot(out, "Diamonds per level", "the jury's pay-out (base) and what was credited (paid: multiplied where the reward was claimed); means over passing runs", kPlotWidth, kPlotHeight);
    Axes(out, f, background);
    LevelAxis(out, f, levels);
    for (size_t i = 0; i < levels.size(); ++i) {
        const double w = f.SlotWidth() * 0.35;
        const double base = levels[i].Mean([](const BalanceRun& r) { return r.baseDiamonds; });
        const double paid = levels[i].Mean([](const BalanceRun& r) { return r.diamonds; });
        // The two bars meet at the slot's centre, base to the left and paid to the right, and
        // together fill 0.7 of the slot.
        Rect(out, f.X(i) - w, f.Y(base), w, f.Bottom() - f.Y(base), kLightBlue);
        Rect(out, f.X(i), f.Y(paid), w, f.Bottom() - f.Y(paid), kBlue);
    }
    Legend(out, f, 0, kLightBlue, "base");
    Legend(out, f, 1, kBlue, "paid");
    ClosePlot(out);
}

// One price curve and how its lines look; an empty `dash` gets the plot's fine default pattern.
struct Upgrade {
    const char* name;
    UpgradeButton::PriceCurve prices;
    const char* colour;
    const char* dash;
};
// The first entry has a special part in UpgradePlot: its lines carry the level labels and its
// thresholds set the number of table rows.
constexpr Upgrade kUpgrades[] = {{"starting cash", UpgradeButton::kCoinPrices, kOrange, ""},
                                 {"passive income", UpgradeButton::kIncomePrices, kPurple, "6 4"}};

// Diamonds needed in all to reach upgrade level n (from a fresh save), for n = 2, 3, … while within `top`.
std::vector<std::pair<int, double>> Thresholds(const UpgradeButton::PriceCurve& prices, double top) {
    std::vector<std::pair<int, double>> thresholds;
    double total = 0;
    for (int level = GameManager::kDefaultUpgradeLevel; static_cast<int>(thresholds.size()) < kMaxUpgradeLevels; ++level) {
        // At(level) is the price of going from `level` to the next, so the pair holds level + 1.
        // With prices of 50, 80 and 120 and a top of 200, the totals 50 and 130 are kept and 250
        // ends the loop.
        total += prices.At(level);
        if (total > top) break;
        thresholds.emplace_back(level + 1, total);
    }
    return thresholds;
}

// The first level after which `saved` reaches `need`, if any.
std::optional<size_t> AffordableAfter(const std::vector<double>& saved, double need) {
    // `saved` is a running sum, one entry per level. For savings of 30, 70 and 120 and a need of
    // 70 the answer is 1, as an exact match is enough.
    for (size_t i = 0; i < saved.size(); ++i)
        if (saved[i] >= need) return i;
    return std::nullopt;
}

void UpgradePlot(std::ostream& out, const std::vector<BalanceLevel>& levels, unsigned background) {
    // Saved-up diamonds after each level: collecting (the base) and claiming every time (the claiming runs' pay).
    std::vector<double> collect, claim;
    double c = 0, k = 0;
    for (const BalanceLevel& l : levels) {
        const double base = l.Mean([](const BalanceRun& r) { return r.baseDiamonds; });
        c += base;
        // Where no claiming run passed, the base stands in, so the claim line still rises by what
        // collecting paid. A level that no run passes adds 0 to both sums.
        k += MeanPaid(l, [](const BalanceRun& r) { return r.claimed; }).value_or(base);
        collect.push_back(c);
        claim.push_back(k);
    }
    const double top = std::max(k, 1.0);
    const Frame f = LevelFrame(levels.size(), top);
    OpenPlot(out, "Saved-up diamonds against the upgrade prices",
             "lines: diamonds saved after each level, spending none; dashes: diamonds needed in all for each upgrade level (both curves shown, one dashed); a dot marks the level after which it can be bought",
             kPlotWidth, kPlotHeight);
    Axes(out, f, background);
    LevelAxis(out, f, levels);
    for (const Upgrade& u : kUpgrades) {
        // Goes up to the rounded axis end, while the table below stops at the savings themselves:
        // with savings of 70 and an axis to 80, a threshold at 75 gets a line but neither a dot
        // nor a row.
        for (const auto& [upgradeLevel, need] : Thresholds(u.prices, f.yTop)) {
            Line(out, f.left, f.Y(need), f.left + f.width, f.Y(need), u.colour, 1, *u.dash ? u.dash : "2 3");
            for (const auto* saved : {&collect, &claim})
                if (const auto after = AffordableAfter(*saved, need)) Dot(out, f.X(*after), f.Y((*saved)[*after]), u.colour);
            // The address comparison picks the first curve. Labels of both curves would share the
            // same strip beside the frame.
            if (&u == kUpgrades) Text(out, f.left + f.width + 4, f.Y(need) + 4, "LVL " + std::to_string(upgradeLevel) + " · " + BalanceTable::Fixed(need, 0), "start", kInk, 9);
        }
    }
    std::vector<std::pair<double, double>> collectLine, claimLine;
    for (size_t i = 0; i < levels.size(); ++i) {
        collectLine.emplace_back(f.X(i), f.Y(collect[i]));
        claimLine.emplace_back(f.X(i), f.Y(claim[i]));
    }
    // The claim line goes first, so the collect line stays visible on top where the two coincide.
    Polyline(out, claimLine, kBlue);
    Polyline(out, collectLine, kLightBlue);
    ClosePlot(out);

    out << "<table class=\"upgrades\"><tr><th>upgrade level</th>";
    for (const Upgrade& u : kUpgrades) out << "<th>" << u.name << ": price, in all, affordable after level (collect / claim)</th>";
    out << "</tr>\n";
    const auto firstThresholds = Thresholds(kUpgrades[0].prices, top);
    for (size_t n = 0; n < firstThresholds.size(); ++n) {
        out << "<tr><td>" << firstThresholds[n].first << "</td>";
        for (const Upgrade& u : kUpgrades) {
            const auto thresholds = Thresholds(u.prices, top);
            // The curves can have different numbers of thresholds within the savings; an empty
            // cell keeps the columns aligned when this one has run out.
            if (n >= thresholds.size()) {
                out << "<td></td>";
                continue;
            }
            const double need = thresholds[n].second;
            // The position in `saved` is printed as the level number, which holds because the rows
            // are ordered by save index from 0. A dash means the savings never reach the need.
            const auto mark = [](std::optional<size_t> i) { return i ? std::to_string(*i) : std::string("–"); };
            // The threshold names the level reached, and the price is that of the step before it,
            // hence the - 1.
            out << "<td>" << u.prices.At(thresholds[n].first - 1) << ", " << BalanceTable::Fixed(need, 0) << ", " << mark(AffordableAfter(collect, need)) << " / "
                << mark(AffordableAfter(claim, need)) << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</table>\n";
}

// One panel per level: the price she paid at each gate (bars; red where her cash did not
// cover it) and the cash she reached it with (the line).
void GatePanel(std::ostream& out, const BalanceLevel& level, double x, double y, unsigned background) {
    const std::vector<GateVisit> gates = level.Gates();
    double top = 0;
    for (const GateVisit& g : gates) top = std::max({top, double(g.cash), double(g.price)});
    // Leaves 40 pixels on the left for the price labels and 22 on top for the title, within the
    // 260 by 150 panel.
    Frame f{x + 40, y + 22, kPanelWidth - 52, kPanelHeight - 44};
    f.slots = std::max<size_t>(gates.size(), 1);
    // Each panel has its own scale, so bar heights cannot be compared between levels; the axis
    // labels have to be read.
    std::tie(f.yTop, f.yStep) = NiceScale(top);
    const std::string title = "level " + std::to_string(level.level) + (level.Fails() ? " fails: " + level.FailedAt() : "");
    Text(out, x + 6, y + 14, title, "start", level.Fails() ? kRed : kInk, 11);
    Axes(out, f, background);
    std::vector<std::pair<double, double>> cash;
    for (size_t g = 0; g < gates.size(); ++g) {
        const double w = f.SlotWidth() * 0.6;
        // Judged on the averaged visit, so red tells of the mean cash and price, not of a single
        // run.
        Rect(out, f.X(g) - w / 2, f.Y(gates[g].price), w, f.Bottom() - f.Y(gates[g].price), gates[g].affordable() ? kGrey : kRed);
        // The points are collected now and drawn after the loop, so that no later bar covers the
        // line.
        cash.emplace_back(f.X(g), f.Y(gates[g].cash));
        Text(out, f.X(g), f.Bottom() + 12, std::to_string(g + 1), "middle", kInk, 9);
    }
    Polyline(out, cash, kBlue);
    for (const auto& [cx, cy] : cash) Dot(out, cx, cy, kBlue, 2.5);
    if (gates.empty()) Text(out, f.left + f.width / 2, f.top + f.height / 2, "no gate reached", "middle", kRed);
}

void GatePlot(std::ostream& out, const std::vector<BalanceLevel>& levels, unsigned background) {
    // Rounds up, so a partly filled last row still gets its height: 20 levels take 5 rows, 21 take
    // 6.
    const int rows = (static_cast<int>(levels.size()) + kPanelsPerRow - 1) / kPanelsPerRow;
    OpenPlot(out, "Cash against gate prices",
             "per level and gate: her cash on reaching the gate (blue line) and the price of the model she walked into (bars; red: her cash did not cover it)",
             kPanelWidth * kPanelsPerRow, kPanelHeight * std::max(rows, 1));
    // Panels fill row by row: index 6 lands in column 2 of row 1, at x 520 and y 150. The row
    // comes from an integer division and is converted to double only afterwards.
    for (size_t i = 0; i < levels.size(); ++i)
        GatePanel(out, levels[i], kPanelWidth * static_cast<double>(i % kPanelsPerRow), kPanelHeight * static_cast<double>(i / kPanelsPerRow),
                  background);
    ClosePlot(out);
}

constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:16px;color:#333}h1{font-size:20px}h2{font-size:15px;margin:18px 0 2px}"
    ".note{font-size:11px;color:#666;margin:0 0 4px}table{border-collapse:collapse;font-size:11px;margin-top:8px}"
    "td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}tr.fails td{color:#d62728;background:#fde0e0;font-weight:bold}";

}  // namespace

void BalancePage::Write(const std::vector<BalanceLevel>& levels, std::ostream& out) {
    int failing = 0;
    for (const BalanceLevel& l : levels) failing += l.Fails();
    // The heading takes the run count from the first level, which relies on the levels having
    // equally many runs. The check avoids calling front() on an empty list.
    const size_t runs = levels.empty() ? 0 : levels.front().runs.size();
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Hemline balance</title><style>" << kStyle
        << "</style></head><body>\n<h1>Hemline balance: " << levels.size() << " levels, " << runs << " runs each";
    if (failing > 0) out << " — <span style=\"color:" << kRed << "\">" << failing << " failing</span>";
    out << "</h1>\n";
    // The backgrounds are taken by plot position, so a plot added or moved needs its index and the
    // array kept in step.
    LevelBars(out, levels, "Pass rate per level", "", kPlotBackgrounds[0], [](const BalanceLevel& l) { return l.PassRate(); }, PassColour);
    LevelBars(out, levels, "Play time per level (unscaled game seconds, passing runs)", " s", kPlotBackgrounds[1],
              [](const BalanceLevel& l) { return l.Mean([](const BalanceRun& r) { return r.playSeconds; }); }, PassColour);
    DiamondsPlot(out, levels, kPlotBackgrounds[2]);
    UpgradePlot(out, levels, kPlotBackgrounds[3]);
    GatePlot(out, levels, kPlotBackgrounds[4]);
    out << "<h2>All figures</h2>\n";
    // Written after the last plot is closed, as an HTML table cannot stand inside an SVG element.
    // Stream errors are not checked here; BalanceCommand tests the file after closing it.
    BalanceTable::WriteHtml(levels, out);
    out << "</body></html>\n";
}

}  // namespace hl::app
