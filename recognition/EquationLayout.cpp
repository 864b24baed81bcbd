/*
 * Turns the strokes of a written equation into a parse tree by geometry, asking the classifier
 * only what single symbols are. analyseEquation sets a line height that scales nearly all
 * thresholds, then eqBuild handles one row: eqUnits takes out fractions and radicals and groups
 * the other strokes into symbols, and eqRow fences brackets, attaches scripts and chains the units
 * from left to right. The contents of a fraction or radical go back through eqBuild as rows of
 * their own. Strokes are passed around as indices into the one ink held by EqAnalysis.
 */
#include "recognition/EquationLayout.h"

#include <algorithm>
#include <cmath>

namespace vorec {

namespace {

// Left, top, right and bottom in ink coordinates. y grows downwards, so "over" means a smaller y,
// and a level or upright stroke may have a height or width of zero.
struct EqBox
{
    double l = 0, t = 0, r = 0, b = 0;
    double w() const { return r - l; }
    double h() const { return b - t; }
    double cx() const { return (l + r) / 2; }
    double cy() const { return (t + b) / 2; }
};

EqBox eqBoxOf(const eqink::Stroke &s)
{
    EqBox box;
    eqink::bounds({s}, box.l, box.t, box.r, box.b);
    return box;
}

EqBox eqUnite(const EqBox &a, const EqBox &b)
{
    return {std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r), std::max(a.b, b.b)};
}

// A placed part of a row: a symbol or a finished structure, with its tree.
struct EqUnit
{
    // The extent used for placing the unit against its neighbours. Rule nodes in the tree keep an
    // all-zero box, so this is the one place where a structure's size is known.
    EqBox box;
    EqTree tree;
    std::string label; // a symbol's best label; empty for a structure
    bool tiny = false;
};

// What the recursive calls share. It holds references, so the ink and the classifier must outlive
// it. The line height is set once for the whole equation, so a small numerator is measured by the
// same thresholds as the main row.
struct EqAnalysis
{
    const eqink::Ink &ink;
    const SymbolClassifier &classify;
    double lineHeight;
};

// Labels and scores are filled in step, so index i of one belongs to index i of the other, in the
// order the candidates came.
EqTree eqTerminal(const std::vector<std::pair<std::string, float>> &candidates, const EqBox &box,
                  int strokes)
{
    EqTree t;
    t.kind = EqTree::Terminal;
    for (const auto &c : candidates) {
        t.labels.push_back(c.first);
        t.scores.push_back(c.second);
    }
    t.box[0] = box.l;
    t.box[1] = box.t;
    t.box[2] = box.r;
    t.box[3] = box.b;
    t.strokeCount = strokes;
    return t;
}

EqTree eqRule(const char *name, std::vector<EqTree> children)
{
    EqTree t;
    t.kind = EqTree::Rule;
    t.rule = name;
    t.children = std::move(children);
    return t;
}

// These labels neither become a script nor carry one. A structure has an empty label and so does
// not count as an operator.
bool eqIsOperator(const std::string &label)
{
    static const char *ops[] = {"+", "-", "=", "\u00D7", "\u00F7", ".", ",", "(", ")", "[", "]"};
    return std::find(std::begin(ops), std::end(ops), label) != std::end(ops);
}

// The top label for these strokes taken as one symbol, or an empty string when the classifier
// offers nothing.
std::string eqBest(const EqAnalysis &a, const std::vector<int> &strokes)
{
    eqink::Ink ink;
    for (int i : strokes)
        ink.push_back(a.ink[size_t(i)]);
    const auto c = a.classify(ink);
    return c.empty() ? std::string() : c.front().first;
}

EqTree eqRow(std::vector<EqUnit> units);
EqTree eqBuild(const EqAnalysis &a, std::vector<int> strokes);

// Symbols of the same column overlap along x; the narrower lies mostly over the wider.
bool eqSameSymbol(const EqBox &a, const EqBox &b, double lineHeight)
{
    const EqBox &narrow = a.w() < b.w() ? a : b;
    const EqBox &wide = a.w() < b.w() ? b : a;
    // Enough for an upright stroke of no width, which could not pass the overlap test below.
    if (narrow.cx() >= wide.l && narrow.cx() <= wide.r)
        return true;
    // Catches near misses of the centre test: a stroke from 0 to 10 beside one starting at 5.2 has
    // its centre at 5, outside, but overlaps by 4.8, more than 0.45 * 10. The floor of 0.04 line
    // heights asks more of very thin strokes.
    const double overlap = std::min(a.r, b.r) - std::max(a.l, b.l);
    return overlap > 0.45 * std::max(narrow.w(), 0.04 * lineHeight);
}

// Reads one column group as a symbol. The group must not be empty, as the box starts from its
// first stroke.
EqUnit eqSymbol(const EqAnalysis &a, const std::vector<int> &strokes)
{
    EqUnit u;
    eqink::Ink ink;
    u.box = eqBoxOf(a.ink[size_t(strokes.front())]);
    for (int i : strokes) {
        ink.push_back(a.ink[size_t(i)]);
        u.box = eqUnite(u.box, eqBoxOf(a.ink[size_t(i)]));
    }
    std::vector<std::pair<std::string, float>> candidates;
    if (strokes.size() == 1 && std::max(u.box.w(), u.box.h()) < 0.16 * a.lineHeight) {
        // Too small for the classifier: a dot, or a comma when it hangs down.
        u.tiny = true;
        // At a line height of 100, a mark 5 wide and 10 high is a comma (10 > 9 and 10 > 7), while
        // one 8 wide and 10 high is a dot (10 < 14.4). The other reading is kept as the second
        // candidate.
        const bool comma = u.box.h() > 1.8 * std::max(u.box.w(), 1.0) && u.box.h() > 0.07 * a.lineHeight;
        candidates = {{comma ? "," : ".", 1.0f}, {comma ? "." : ",", 0.5f}};
    } else {
        candidates = a.classify(ink);
        // Keeps every terminal with at least one label, which the front() below relies on.
        if (candidates.empty())
            candidates = {{"?", 0.0f}};
    }
    u.label = candidates.front().first;
    u.tree = eqTerminal(candidates, u.box, int(strokes.size()));
    return u;
}

// A long level stroke with written symbols above and below it, over its length.
bool eqFraction(const EqAnalysis &a, int bar, const std::vector<int> &strokes,
                std::vector<int> &over, std::vector<int> &under)
{
    // At a line height of 100 the bar must be at least 50 wide and no higher than a quarter of its
    // width: 80 by 20 passes, 80 by 21 does not.
    const EqBox box = eqBoxOf(a.ink[size_t(bar)]);
    if (box.w() < 0.5 * a.lineHeight || box.h() > 0.25 * box.w())
        return false;
    bool bigOver = false, bigUnder = false;
    for (int i : strokes) {
        if (i == bar)
            continue;
        const EqBox s = eqBoxOf(a.ink[size_t(i)]);
        // Only strokes centred within the bar's length belong to it; the rest stay in the row
        // beside the fraction.
        if (s.cx() < box.l || s.cx() > box.r)
            continue;
        const bool big = std::max(s.w(), s.h()) >= 0.16 * a.lineHeight;
        // A stroke that crosses the bar's middle goes to neither side and stays in the row.
        if (s.b <= box.cy()) {
            over.push_back(i);
            bigOver = bigOver || big;
        } else if (s.t >= box.cy()) {
            under.push_back(i);
            bigUnder = bigUnder || big;
        }
    }
    // Both sides need something larger than a dot, so a division sign stays a symbol, as does an
    // equals sign, which has nothing over its upper bar. Success also means that neither list is
    // empty, which eqBuild needs.
    if (bigOver && bigUnder)
        return true;
    over.clear();
    under.clear();
    return false;
}

// A radical: a stroke whose box holds other strokes whole, read as a root sign alone.
bool eqRadical(const EqAnalysis &a, int sign, const std::vector<int> &strokes,
               std::vector<int> &inside)
{
    const EqBox box = eqBoxOf(a.ink[size_t(sign)]);
    const double margin = 0.05 * a.lineHeight;
    for (int i : strokes) {
        if (i == sign)
            continue;
        const EqBox s = eqBoxOf(a.ink[size_t(i)]);
        // The left 15 percent of the sign is left out, as content starts after the hook. The other
        // edges may overshoot by 0.05 line heights.
        if (s.l >= box.l + 0.15 * box.w() && s.r <= box.r + margin && s.t >= box.t - margin
            && s.b <= box.b + margin)
            inside.push_back(i);
    }
    // The classifier is asked last, so it runs only for strokes that do enclose something.
    if (!inside.empty() && eqBest(a, {sign}) == "\u221A")
        return true;
    inside.clear();
    return false;
}

std::vector<int> eqWithout(const std::vector<int> &from, const std::vector<int> &gone)
{
    std::vector<int> out;
    for (int i : from) {
        if (std::find(gone.begin(), gone.end(), i) == gone.end())
            out.push_back(i);
    }
    return out;
}

// The strokes must not be empty: the first one seeds the box, so that the origin does not slip
// into it.
EqBox eqBoxOfStrokes(const EqAnalysis &a, const std::vector<int> &strokes)
{
    EqBox box = eqBoxOf(a.ink[size_t(strokes.front())]);
    for (int i : strokes)
        box = eqUnite(box, eqBoxOf(a.ink[size_t(i)]));
    return box;
}

// The strokes of one row: structures first (widest first), then the rest grouped into
// symbols by column.
std::vector<EqUnit> eqUnits(const EqAnalysis &a, std::vector<int> strokes)
{
    std::vector<EqUnit> units;
    std::vector<int> order = strokes;
    // Widest first, so an outer fraction bar claims its numerator and denominator before a shorter
    // bar inside them is tried. That inner bar is then found by the nested eqBuild.
    std::sort(order.begin(), order.end(), [&](int x, int y) {
        return eqBoxOf(a.ink[size_t(x)]).w() > eqBoxOf(a.ink[size_t(y)]).w();
    });
    for (int s : order) {
        // The order is fixed up front while strokes shrinks, so those already taken by a structure
        // are skipped.
        if (std::find(strokes.begin(), strokes.end(), s) == strokes.end())
            continue;
        std::vector<int> over, under, inside;
        if (eqFraction(a, s, strokes, over, under)) {
            EqUnit u;
            u.box = eqBoxOfStrokes(a, over);
            u.box = eqUnite(u.box, eqBoxOfStrokes(a, under));
            const EqBox bar = eqBoxOf(a.ink[size_t(s)]);
            u.box = eqUnite(u.box, bar);
            u.tree = eqRule("fraction", {eqTerminal({{"-", 1.0f}}, bar, 1), eqBuild(a, over),
                                         eqBuild(a, under)});
            units.push_back(std::move(u));
            // The bar leaves the row together with its contents. Each nested eqBuild gets fewer
            // strokes than this call, so the recursion ends.
            over.push_back(s);
            strokes = eqWithout(strokes, over);
            strokes = eqWithout(strokes, under);
        } else if (eqRadical(a, s, strokes, inside)) {
            EqUnit u;
            const EqBox sign = eqBoxOf(a.ink[size_t(s)]);
            u.box = eqUnite(sign, eqBoxOfStrokes(a, inside));
            u.tree = eqRule("sqrt", {eqTerminal({{"\u221A", 1.0f}}, sign, 1), eqBuild(a, inside)});
            units.push_back(std::move(u));
            inside.push_back(s);
            strokes = eqWithout(strokes, inside);
        }
    }
    // Columns: strokes in writing order join a symbol they overlap.
    std::vector<std::vector<int>> groups;
    std::vector<EqBox> boxes;
    for (int s : strokes) {
        const EqBox box = eqBoxOf(a.ink[size_t(s)]);
        bool joined = false;
        // The first group that fits takes the stroke, and its box grows, so later strokes are
        // tested against the whole symbol so far. Two groups are not merged afterwards.
        for (size_t g = 0; g < groups.size() && !joined; ++g) {
            if (eqSameSymbol(boxes[g], box, a.lineHeight)) {
                groups[g].push_back(s);
                boxes[g] = eqUnite(boxes[g], box);
                joined = true;
            }
        }
        if (!joined) {
            groups.push_back({s});
            boxes.push_back(box);
        }
    }
    for (const std::vector<int> &g : groups)
        units.push_back(eqSymbol(a, g));
    // eqRow and eqScripts look only at what came before, so the units must run from left to right.
    std::sort(units.begin(), units.end(),
              [](const EqUnit &x, const EqUnit &y) { return x.box.l < y.box.l; });
    return units;
}

// Raised or lowered smaller parts after a base become its scripts.
std::vector<EqUnit> eqScripts(std::vector<EqUnit> units)
{
    std::vector<EqUnit> out;
    for (EqUnit &u : units) {
        if (!out.empty() && !u.tiny && !eqIsOperator(u.label)) {
            EqUnit &base = out.back();
            const bool baseWritten = !base.tiny && !eqIsOperator(base.label);
            const bool smaller = u.box.h() < 0.85 * base.box.h();
            // For a base from 0 to 100, a part from 5 to 40 is raised: 35 high is under 85, and it
            // ends above 50.
            if (baseWritten && smaller && u.box.b < base.box.t + 0.5 * base.box.h()) {
                base.tree = eqRule("superscript", {base.tree, u.tree});
                base.box = eqUnite(base.box, u.box);
                base.label.clear();
                continue;
            }
            // For the same base, a part from 60 to 120 is lowered: it starts below 55 and ends
            // below the base.
            if (baseWritten && smaller && u.box.t > base.box.t + 0.55 * base.box.h()
                && u.box.b > base.box.b) {
                base.tree = eqRule("subscript", {base.tree, u.tree});
                base.box = eqUnite(base.box, u.box);
                // The base now stands for a structure with the united box, so a further script
                // wraps it again: the earlier script node becomes the new one's base.
                base.label.clear();
                continue;
            }
        }
        out.push_back(std::move(u));
    }
    return out;
}

// Nests to the right: a, b, c become pair(a, pair(b, c)), and a single unit is returned without a
// pair. The units must not be empty.
EqTree eqChain(std::vector<EqUnit> units)
{
    units = eqScripts(std::move(units));
    EqTree tree = units.back().tree;
    for (size_t i = units.size() - 1; i-- > 0;)
        tree = eqRule("horizontal pair", {units[i].tree, tree});
    return tree;
}

// Brackets around a part of the row fence it.
EqTree eqRow(std::vector<EqUnit> units)
{
    std::vector<EqUnit> out;
    // Positions in out of brackets still open, innermost last. They stay valid because closing a
    // fence cuts out back only to the innermost one.
    std::vector<size_t> open;
    for (EqUnit &u : units) {
        // Either closing bracket matches either opening one, so "[a)" makes a fence too. A closing
        // bracket with nothing open, or directly after its opening one, stays a plain symbol.
        if (u.label == "(" || u.label == "[") {
            open.push_back(out.size());
            out.push_back(std::move(u));
        } else if ((u.label == ")" || u.label == "]") && !open.empty()
                   && open.back() + 1 < out.size()) {
            const size_t at = open.back();
            open.pop_back();
            // The content is moved out and chained on its own, so its scripts are settled inside
            // the fence. The fence itself can still take a script in the outer eqChain, as in a
            // bracketed sum squared.
            std::vector<EqUnit> inner(std::make_move_iterator(out.begin() + long(at) + 1),
                                      std::make_move_iterator(out.end()));
            EqUnit fence;
            // Only the brackets set the fence's size, so tall content does not change what counts
            // as raised or lowered beside it.
            fence.box = eqUnite(out[at].box, u.box);
            fence.tree = eqRule("fence", {eqChain(std::move(inner)), out[at].tree, u.tree});
            out.resize(at);
            out.push_back(std::move(fence));
        } else {
            out.push_back(std::move(u));
        }
    }
    return eqChain(std::move(out));
}

// One row from strokes to tree. The strokes must not be empty, since eqChain takes the last unit.
EqTree eqBuild(const EqAnalysis &a, std::vector<int> strokes)
{
    return eqRow(eqUnits(a, std::move(strokes)));
}

}

// Empty strokes are skipped but keep their place, so the indices still match the caller's ink.
// When there is nothing to read, root is left as it was.
bool analyseEquation(const eqink::Ink &strokes, const SymbolClassifier &classify, EqTree &root)
{
    std::vector<int> all;
    double lineHeight = 0;
    for (size_t i = 0; i < strokes.size(); ++i) {
        if (strokes[i].empty())
            continue;
        all.push_back(int(i));
        const EqBox box = eqBoxOf(strokes[i]);
        lineHeight = std::max(lineHeight, std::min(box.h(), 3 * box.w() + 1));
    }
    if (all.empty())
        return false;
    // The tallest symbol-like stroke stands for the line; a long bar or radical does not.
    std::vector<double> heights;
    for (int i : all)
        heights.push_back(eqBoxOf(strokes[size_t(i)]).h());
    std::sort(heights.begin(), heights.end());
    // Takes the height three quarters of the way up the sorted list: the 4th of 4 or 5 strokes,
    // the 7th of 8. Among enough strokes a single very tall one is passed over, and the floor of 8
    // keeps the thresholds above zero for flat ink.
    lineHeight = std::max(heights[heights.size() * 3 / 4], 8.0);
    const EqAnalysis a{strokes, classify, lineHeight};
    root = EqTree();
    root.kind = EqTree::NonTerminal;
    root.children.push_back(eqBuild(a, all));
    root.scores.push_back(1.0f);
    return true;
}

}
