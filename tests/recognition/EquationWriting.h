/*
 * Holds sample equations with the exact MathML expected for each, plus the helpers that turn
 * written ink into pointer-like strokes. A case does not store ink but a function that writes it
 * with a given hand, so the same equation can be produced neatly or shakily. Symbols are placed by
 * hand through position and size, since layout is what tells a power, a fraction or a root from a
 * plain row.
 */
#ifndef EQUATIONWRITING_H
#define EQUATIONWRITING_H

#include "recognition/EquationInk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QString>
#include <QVector>

#include <functional>

// Equations as a hand writes them, from the recogniser's own symbol templates, and the
// MathML the writer gives for them.
namespace EquationWriting {

struct Case
{
    const char *name;
    std::function<eqink::Ink(const eqink::Hand &)> write;
    QByteArray mathML;
};

// The recogniser's resources lie beside the program and are read from the current folder.
inline bool copyRecogniserResources()
{
    QDir().mkpath(QStringLiteral("equation"));
    for (const char *name : {"equation-ak.res", "equation-grm-standard.res"}) {
        // QFile::copy does not overwrite, so a second call in the same folder returns false even
        // though the files are there.
        if (!QFile::copy(qEnvironmentVariable("KOVA_BIN_DIR") + "/equation/" + name,
                         QStringLiteral("equation/") + name))
            return false;
    }
    return true;
}

// Results are compared byte for byte, so the spacing counts. A body must bring its own indentation
// and end with a line break; the document itself ends without one.
inline QByteArray document(const QByteArray &body)
{
    return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n"
           "  <mstyle displaystyle=\"true\">\n"
           + body + "  </mstyle>\n</math>";
}

// The strokes of b follow those of a, so the order of the arguments is the order of writing.
inline eqink::Ink joined(eqink::Ink a, const eqink::Ink &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline eqink::Ink row(const char *text, double x, double top, double size, const eqink::Hand &hand)
{
    return eqink::writeRow(text, x, top, size, hand);
}

inline QVector<Case> cases()
{
    using eqink::Hand;
    using eqink::Ink;
    return {
        {"1+2=3", [](const Hand &h) { return row("1+2=3", 60, 100, 60, h); },
         document("    <mn> 1 </mn>\n    <mo> + </mo>\n    <mn> 2 </mn>\n"
                  "    <mo> = </mo>\n    <mn> 3 </mn>\n")},
        {"x squared",
         [](const Hand &h) {
             // The exponent gets a shifted seed, 1 becoming 8 for instance, so it does not repeat
             // the variation of the base. Its size of 24 against 60 at nearly the same top is what
             // makes it sit as a power.
             Hand small = h;
             small.seed += 7;
             return joined(row("x", 60, 100, 60, h), row("2", 102, 104, 24, small));
         },
         document("    <msup>\n      <mrow>\n        <mi> x </mi>\n      </mrow>\n"
                  "      <mrow>\n        <mn> 2 </mn>\n      </mrow>\n    </msup>\n")},
        {"1 over 2",
         [](const Hand &h) {
             Hand other = h;
             other.seed += 3;
             // Written as numerator, bar, denominator. The bar lies at a height of about 100,
             // between the tops of the digits at 40 and 112.
             Ink ink = row("1", 62, 40, 50, h);
             ink.push_back(eqink::line(45, 100, 100, 101));
             return joined(ink, row("2", 58, 112, 50, other));
         },
         document("    <mfrac>\n      <mrow>\n        <mn> 1 </mn>\n      </mrow>\n"
                  "      <mrow>\n        <mn> 2 </mn>\n      </mrow>\n    </mfrac>\n")},
        {"root of 4",
         [](const Hand &h) {
             // The radical is written as a single glyph, and the pointer is used unchecked, so the
             // symbol must exist among the templates. The 4 starts to its right, at 78 against 40.
             Ink ink = eqink::write(*eqink::glyph("\u221A"), 40, 90, 70, h, 1.3);
             return joined(ink, row("4", 78, 100, 50, h));
         },
         document("    <msqrt>\n      <mn> 4 </mn>\n    </msqrt>\n")},
        {"(a+b)", [](const Hand &h) { return row("(a+b)", 60, 100, 60, h); },
         document("    <mfenced><mrow>\n        <mi> a </mi>\n        <mo> + </mo>\n"
                  "        <mi> b </mi>\n      </mrow>\n    </mfenced>\n")},
    };
}

// Screen points of the ink, as a pointer would give them.
inline QVector<QVector<QPoint>> points(const eqink::Ink &ink)
{
    QVector<QVector<QPoint>> out;
    for (const eqink::Stroke &s : ink) {
        QVector<QPoint> stroke;
        for (const eqink::P &p : s) {
            const QPoint q(qRound(p.x), qRound(p.y));
            // Rounding can put neighbours on one pixel: (10.2, 5.1) and (10.4, 4.9) both become
            // (10, 5), and one is kept. Only consecutive repeats are dropped, so a stroke may
            // still return to an earlier point.
            if (stroke.isEmpty() || stroke.last() != q)
                stroke << q;
        }
        out << stroke;
    }
    return out;
}

}

#endif
