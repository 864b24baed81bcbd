#ifndef EQUATIONLAYOUT_H
#define EQUATIONLAYOUT_H

#include "recognition/EquationInk.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vorec {

// A node of a recognised equation: a symbol with its candidate labels (best first), a
// choice among candidate trees, or a grammar rule with its children.
struct EqTree
{
    enum Kind { Terminal, NonTerminal, Rule };
    Kind kind = Terminal;
    std::vector<std::string> labels; // UTF-8
    std::vector<float> scores;
    std::string rule;
    std::vector<EqTree> children; // a rule's children, or a choice's candidates
    double box[4] = {0, 0, 0, 0};
    int strokeCount = 0;
};

// The labels a symbol's strokes may be, best first, with their scores.
using SymbolClassifier =
    std::function<std::vector<std::pair<std::string, float>>(const eqink::Ink &)>;

// Groups the strokes into symbols and builds the parse tree of their layout: rows of
// "horizontal pair"s, "fraction" (bar, numerator, denominator), "sqrt" (radical,
// content), "fence" (content, opening, closing), "superscript" and "subscript" (base,
// script). The root is a choice with the one reading. False when there is no ink.
bool analyseEquation(const eqink::Ink &strokes, const SymbolClassifier &classify, EqTree &root);

}

#endif
