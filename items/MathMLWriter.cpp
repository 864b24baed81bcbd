/*
 * Turns the recogniser's equation tree into indented MathML text in a buffer the caller provides.
 * A recursive walk starts at the root: non-terminal nodes lead to their selected candidate, rule
 * nodes choose the element and the order of their children, and terminal nodes give the
 * characters. The writer passed down the walk holds the output position, the indentation and a
 * number element that may still be open, so consecutive digits from separate terminals end up in
 * one number. Any failure stops the walk and comes out as -1. Engine objects obtained on the way
 * are released by the function that obtained them.
 */
#include "items/MathMLWriter.h"

#include "items/RecognitionEngine.h"

#include <QByteArray>

#include <cstdio>
#include <cstring>

namespace {

// Texts here are in escaped form, because the search runs over text that has already been escaped:
// a greater-than sign is found as "&gt;", and a character beyond ASCII as a reference with
// upper-case hex of at least four digits. An entry spelled otherwise would never match. The
// description goes into the output as an XML comment, so it must not contain two hyphens in a row.
const MathMLSymbol MathMLOperatorTable[] = {
    {"(", nullptr}, {")", nullptr}, {"[", nullptr}, {"]", nullptr}, {"{", nullptr},
    {"|", nullptr}, {"}", nullptr}, {";", nullptr}, {",", nullptr}, {":", nullptr},
    {"&#x2026;", "horizontal ellipsis"},
    {"&#x220B;", "contains as member"},
    {"&#x2227;", "logical and"},
    {"&#x2200;", "for all"},
    {"&#x2203;", "there exists"},
    {"&#x2204;", "there does not exist"},
    {"&#x2208;", "element of"},
    {"&#x2209;", "not an element of"},
    {"&#x220C;", "does not contain as member"},
    {"&#x2282;", "subset of"},
    {"&#x2283;", "superset of"},
    {"&#x2284;", "not a subset of"},
    {"&#x2285;", "not a superset of"},
    {"&#x2264;", "less-than or equal to"},
    {"&#x2265;", "greater-than or equal to"},
    {"&gt;", nullptr},
    {"&lt;", nullptr},
    {"&#x223C;", "tilde operator"},
    {"&#x2262;", "not identical to"},
    {"&#x2260;", "not equal to"},
    {"=", nullptr},
    {"&#x221D;", "proportional to"},
    {"&#x2225;", "parallel to"},
    {"&#x2243;", "asymptotically equal to"},
    {"&#x2261;", "identical to"},
    {"&#x226A;", "much less-than"},
    {"&#x226B;", "much greater-than"},
    {"&#x2218;", "ring operator"},
    {"&#x2190;", "leftwards arrow"},
    {"&#x2191;", "upwards arrow"},
    {"&#x2192;", "rightwards arrow"},
    {"&#x2193;", "downwards arrow"},
    {"&#x2194;", "left right arrow"},
    {"&#x2195;", "up down arrow"},
    {"&#x2196;", "north west arrow"},
    {"&#x2197;", "north east arrow"},
    {"&#x2198;", "south east arrow"},
    {"&#x2199;", "south west arrow"},
    {"&#x21D0;", "leftwards double arrow"},
    {"&#x21D1;", "upwards double arrow"},
    {"&#x21D2;", "rightwards double arrow"},
    {"&#x21D3;", "downwards double arrow"},
    {"&#x21D4;", "left right double arrow"},
    {"&#x21D5;", "up down double arrow"},
    {"+", nullptr},
    {"-", nullptr},
    {"&#x00B1;", "plus-minus sign"},
    {"&#x2211;", "n-ary summation"},
    {"&#x222B;", "integral"},
    {"&#x222E;", "contour integral"},
    {"&#x220F;", "n-ary product"},
    {"&#x2229;", "intersection"},
    {"&#x222A;", "union"},
    {"*", nullptr},
    {".", nullptr},
    {"&#x00D7;", "multiplication sign"},
    {"&#x00B7;", "middle dot"},
    {"%", nullptr},
    {"\\", nullptr},
    {"/", nullptr},
    {"&#x00F7;", "division sign"},
    {"&#x2220;", "angle"},
    {"&#x2202;", "partial differential"},
    {"&#x2207;", "nabla"},
    {"!", nullptr},
    {"@", nullptr},
    {"?", nullptr},
    {"&#x221A;", "square root"},
    {"&amp;", nullptr},
    {"'", nullptr},
    {"_", nullptr},
};

// Symbols written as mtext. They are looked up after the operators and before the identifiers.
const MathMLSymbol MathMLTextTable[] = {
    {"&#x20AC;", "euro sign"},
    {"&#x00A5;", "yen sign"},
    {"&#x00A2;", "cent sign"},
    {"&#x00A3;", "pound sign"},
    {"&#x20A9;", "won sign"},
    {"#", nullptr},
    {"$", nullptr},
    {"&#x00A9;", "copyright sign"},
    {"&#x2102;", "double-struck capital C"},
    {"&#x2115;", "double-struck capital N"},
    {"&#x211A;", "double-struck capital Q"},
    {"&#x211D;", "double-struck capital R"},
    {"&#x2124;", "double-struck capital Z"},
};

// Each entry found here gets an mi element of its own, unlike unlisted characters, which are
// gathered into one mi per run.
const MathMLSymbol MathMLIdentifierTable[] = {
    {"&#x221E;", "infinity"},
    {"&#x03B1;", "greek small letter alpha"},
    {"&#x03B2;", "greek small letter beta"},
    {"&#x03B3;", "greek small letter gamma"},
    {"&#x03B4;", "greek small letter delta"},
    {"&#x03B5;", "greek small letter epsilon"},
    {"&#x03B7;", "greek small letter eta"},
    {"&#x03B8;", "greek small letter theta"},
    {"&#x03BB;", "gree small letter lambda"},
    {"&#x00B5;", "micro sign"},
    {"&#x03BD;", "greek small letter nu"},
    {"&#x03C0;", "greek small letter pi"},
    {"&#x03C1;", "greek small letter rho"},
    {"&#x03C3;", "greek small letter sigma"},
    {"&#x03C4;", "greek small letter tau"},
    {"&#x03D5;", "greek phi symbol"},
    {"&#x03C6;", "greek small letter phi"},
    {"&#x03C7;", "greek small letter chi"},
    {"&#x03C8;", "greek small letter psi "},
    {"&#x03C9;", "greek small letter omega"},
    {"&#x0393;", "greek capital letter gamma"},
    {"&#x0394;", "greek capital letter delta"},
    {"&#x03A9;", "greek capital letter omega"},
};

// These forwarders ask engineCalls() anew at each call, so the static table that
// engineMathMLCalls() hands out never keeps the engine's own function pointers.
voTypeId mathMLGetType(voEngine e, voReference o) { return engineCalls().getType(e, o); }
voReference mathMLAcquire(voEngine e, voReference o) { return engineCalls().acquireObject(e, o); }
voBool mathMLRelease(voEngine e, voReference o) { return engineCalls().releaseObject(e, o); }
const void *mathMLInterface(voEngine e, voInterfaceId id) { return engineCalls().getInterface(e, id); }
voReference mathMLCreateEx(voEngine e, voTypeId t, const void *init, size_t size)
{
    return engineCalls().createObjectEx(e, t, init, size);
}

// Reports only a rule name or node type the walk does not know; engine failures return false
// without a message.
void mathMLError(const char *what)
{
    std::fprintf(stderr, "parseTreeToMathML: error: %s\n", what);
    std::fflush(stderr);
}

// In bytes: a UTF-32 label takes four per character, so this holds 1024 units.
const int MathMLTerminalCapacity = 4096;
const int MathMLNameCapacity = 1024;

// A terminal's selected label in the character set named; false on any engine failure.
bool mathMLLabel(voEngine engine, voReference node, const char *charsetName, char *buffer,
                 int capacity, size_t &bytes, const MathMLEngineCalls &calls)
{
    const auto *terminal = static_cast<const voIEquationTerminalNode *>(
        calls.getInterface(engine, VO_IEquationTerminalNode));
    if (!terminal)
        return false;
    // An index of -1 means no candidate is selected, which counts as a failure.
    const int32_t index = terminal->getSelectedCandidateIndex(engine, node);
    if (index == -1)
        return false;
    voReference charset = calls.createObjectEx(engine, VO_Charset, charsetName, 4);
    if (!charset)
        return false;
    voString label{buffer, size_t(capacity)};
    const bool ok = terminal->getLabel(engine, node, index, charset, &label);
    calls.releaseObject(engine, charset);
    // The label is measured by its byte count, not by a terminator, so callers must carry the
    // length along with the buffer.
    bytes = ok ? label.byteCount : 0;
    return ok;
}

// A rule's child, written and released.
bool mathMLChild(voEngine engine, voReference rule, int index, MathMLWriter &w)
{
    const auto *rules = static_cast<const voIEquationRuleNode *>(
        w.calls->getInterface(engine, VO_IEquationRuleNode));
    // A missing interface and a missing child both end as a null child, so one test covers them.
    voReference child = rules ? rules->getChildAt(engine, rule, index) : nullptr;
    if (!child)
        return false;
    const bool ok = parseTreeToMathML(engine, child, w);
    w.calls->releaseObject(engine, child);
    return ok;
}

// Each child in an mrow of its own inside the element.
bool mathMLScripts(voEngine engine, voReference rule, MathMLWriter &w, const char *open,
                   const char *close, int children, int first)
{
    // The mrow matters because elements such as mfrac and msubsup take a fixed number of
    // arguments, while one child may write several elements. With 2 children and first = 1, as for
    // a fraction, children 1 and 2 are written and child 0 is skipped; with 3 and 0, children 0, 1
    // and 2 are written.
    w.openElement(open);
    for (int i = 0; i < children; ++i) {
        w.openElement("<mrow>\n");
        if (!mathMLChild(engine, rule, first + i, w))
            return false;
        w.closeElement("</mrow>\n");
    }
    w.closeElement(close);
    return true;
}

// Escapes a label for use between double quotes: a "<" becomes "&lt;" and a quote "&quot;", either
// of which would otherwise break the tag.
QByteArray mathMLAttribute(const char *text, size_t length)
{
    QByteArray out;
    for (size_t i = 0; i < length; ++i) {
        switch (text[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += text[i];
        }
    }
    return out;
}

// Child 0 of the rule is the content, child 1 the opening symbol and child 2 the closing one. Both
// symbols are fetched before anything is written, since they become attributes of the start tag.
bool mathMLFence(voEngine engine, voReference rule, MathMLWriter &w)
{
    const auto *rules = static_cast<const voIEquationRuleNode *>(
        w.calls->getInterface(engine, VO_IEquationRuleNode));
    if (!rules)
        return false;
    char symbols[2][MathMLNameCapacity];
    size_t lengths[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        voReference child = rules->getChildAt(engine, rule, i + 1);
        if (!child)
            return false;
        const bool ok = mathMLLabel(engine, child, "UTF-8", symbols[i], MathMLNameCapacity,
                                    lengths[i], *w.calls);
        w.calls->releaseObject(engine, child);
        if (!ok)
            return false;
    }
    // The tag is built in pieces without openElement, so an open number has to be closed by hand
    // or mfenced would land inside the mn.
    w.closeNumber();
    w.write("<mfenced");
    // The brackets of MathML's own default are left out; an empty label is the default.
    if (std::memcmp(symbols[0], "(", lengths[0]) != 0) {
        const QByteArray value = mathMLAttribute(symbols[0], lengths[0]);
        w.write(" open=\"");
        w.write(value.constData(), value.size());
        w.write("\"");
    }
    if (std::memcmp(symbols[1], ")", lengths[1]) != 0) {
        const QByteArray value = mathMLAttribute(symbols[1], lengths[1]);
        w.write(" close=\"");
        w.write(value.constData(), value.size());
        w.write("\"");
    }
    w.write("><mrow>\n");
    // Two levels at once, for mfenced and its mrow; the two closeElement calls below take back one
    // each.
    w.indentLevel += 2;
    if (!mathMLChild(engine, rule, 0, w))
        return false;
    w.closeElement("</mrow>\n");
    w.closeElement("</mfenced>\n");
    return true;
}

// Chooses the output by the rule's name, compared exactly. An unknown name fails the whole
// conversion rather than dropping part of the formula.
bool mathMLRule(voEngine engine, voReference rule, MathMLWriter &w)
{
    const auto *rules = static_cast<const voIEquationRuleNode *>(
        w.calls->getInterface(engine, VO_IEquationRuleNode));
    if (!rules)
        return false;
    voReference charset = w.calls->createObjectEx(engine, VO_Charset, "UTF-8", 4);
    if (!charset)
        return false;
    char buffer[MathMLNameCapacity];
    voString name{buffer, sizeof buffer};
    const bool named = rules->getName(engine, rule, charset, &name);
    w.calls->releaseObject(engine, charset);
    if (!named)
        return false;
    const QByteArray n(buffer, int(name.byteCount));
    if (n == "identity")
        return mathMLChild(engine, rule, 0, w);
    // No element is written between the two children, so a number left open by the first can go on
    // in the second: terminals "1" and "2" give a single mn holding 12.
    if (n == "horizontal pair")
        return mathMLChild(engine, rule, 0, w) && mathMLChild(engine, rule, 1, w);
    if (n == "fence")
        return mathMLFence(engine, rule, w);
    if (n == "fraction")
        return mathMLScripts(engine, rule, w, "<mfrac>\n", "</mfrac>\n", 2, 1);
    // Only child 1 is written. It needs no mrow, because msqrt accepts any number of children.
    if (n == "sqrt") {
        w.openElement("<msqrt>\n");
        if (!mathMLChild(engine, rule, 1, w))
            return false;
        w.closeElement("</msqrt>\n");
        return true;
    }
    if (n == "subscript")
        return mathMLScripts(engine, rule, w, "<msub>\n", "</msub>\n", 2, 0);
    if (n == "superscript")
        return mathMLScripts(engine, rule, w, "<msup>\n", "</msup>\n", 2, 0);
    if (n == "underscript")
        return mathMLScripts(engine, rule, w, "<munder>\n", "</munder>\n", 2, 0);
    if (n == "overscript")
        return mathMLScripts(engine, rule, w, "<mover>\n", "</mover>\n", 2, 0);
    if (n == "subsuperscript")
        return mathMLScripts(engine, rule, w, "<msubsup>\n", "</msubsup>\n", 3, 0);
    if (n == "underoverscript")
        return mathMLScripts(engine, rule, w, "<munderover>\n", "</munderover>\n", 3, 0);
    mathMLError("unknown rule");
    return false;
}

// The length is tested first, so an entry longer than the rest of the text is never compared past
// its end.
bool mathMLStartsWith(const QByteArray &text, int at, const char *entry)
{
    const int n = int(std::strlen(entry));
    return at + n <= text.size() && std::memcmp(text.constData() + at, entry, size_t(n)) == 0;
}

}

// The initialisers are positional and must keep the order of the struct's members.
const MathMLEngineCalls &engineMathMLCalls()
{
    static const MathMLEngineCalls calls = {mathMLGetType, mathMLAcquire, mathMLRelease,
                                            mathMLInterface, mathMLCreateEx};
    return calls;
}

// Gives a pointer into static storage, not to be freed, and sets count from the array's size, so a
// new entry needs no other change.
const MathMLSymbol *mathMLOperators(int &count)
{
    count = int(sizeof MathMLOperatorTable / sizeof MathMLOperatorTable[0]);
    return MathMLOperatorTable;
}

const MathMLSymbol *mathMLTexts(int &count)
{
    count = int(sizeof MathMLTextTable / sizeof MathMLTextTable[0]);
    return MathMLTextTable;
}

const MathMLSymbol *mathMLIdentifiers(int &count)
{
    count = int(sizeof MathMLIdentifierTable / sizeof MathMLIdentifierTable[0]);
    return MathMLIdentifierTable;
}

void MathMLWriter::put(char c)
{
    // Length goes on counting after the buffer is full, or when there is none. With a capacity of
    // 10 and 12 characters written, 10 are stored and length is 12, so a caller can tell that the
    // text was cut. No terminating zero is added.
    if (output && length < capacity)
        output[length] = c;
    ++length;
}

// A negative n means the text is zero-terminated. Indentation, two spaces a level, is put in only
// before the first character of a line, so it follows the level in force at that moment and empty
// lines get no spaces.
void MathMLWriter::write(const char *text, int n)
{
    if (n < 0)
        n = int(std::strlen(text));
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\n') {
            put(c);
            atLineStart = true;
            continue;
        }
        if (atLineStart) {
            for (int k = 0; k < 2 * indentLevel; ++k)
                put(' ');
            atLineStart = false;
        }
        put(c);
    }
}

// Does nothing when no number is open, so it can be called before any tag. It also forgets the
// decimal point, which lets the next number have one.
void MathMLWriter::closeNumber()
{
    if (!numberOpen)
        return;
    numberOpen = false;
    decimalSeen = false;
    write(" </mn>\n");
    --indentLevel;
}

void MathMLWriter::openElement(const char *tag)
{
    closeNumber();
    write(tag);
    // Raised after the tag is written, so the tag stands at the outer level and its content one
    // deeper.
    ++indentLevel;
}

void MathMLWriter::closeElement(const char *tag)
{
    // The number must close first: it takes back its own level, and only then does the element's
    // level drop, which puts the end tag under its start tag.
    closeNumber();
    --indentLevel;
    write(tag);
}

// The pending bytes are the ones just before end. With none pending it returns before touching an
// open number, which is what lets a following digit join that number.
void MathMLWriter::writePending(const char *end, int &pending)
{
    if (pending == 0)
        return;
    closeNumber();
    write("<mi> ");
    write(end - pending, pending);
    write(" </mi>\n");
    pending = 0;
}

// Escapes the label, then splits it into numbers, listed symbols and identifier runs. For the
// characters 2x+1 it writes mn 2, mi x and mo +, then starts an mn with 1 that stays open when the
// method returns, for the next terminal to continue or the next tag to close.
void MathMLWriter::writeTerminal(const unsigned *units, int count)
{
    QByteArray text;
    // Unit 0 is skipped, so a label of one unit or none writes nothing.
    for (int i = 1; i < count; ++i) {
        const unsigned c = units[i];
        if (c == '&')
            text += "&amp;";
        else if (c == '<')
            text += "&lt;";
        else if (c == '>')
            text += "&gt;";
        else if (c < 32 || c > 126)
            text += QByteArray("&#x") + QByteArray::number(c, 16).toUpper().rightJustified(4, '0') + ';';
        else
            text += char(c);
    }
    struct Table
    {
        const MathMLSymbol *(*entries)(int &);
        const char *open;
        const char *close;
    };
    static const Table tables[] = {{mathMLOperators, "<mo> ", " </mo>\n"},
                                   {mathMLTexts, "<mtext> ", " </mtext>\n"},
                                   {mathMLIdentifiers, "<mi> ", " </mi>\n"}};
    // Length in bytes of the identifier run that ends at the current position and is not yet
    // written.
    int pending = 0;
    int at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            // A waiting identifier goes out first, which also closes any number before it: in 3x4
            // the digits become two numbers with x between them.
            writePending(text.constData() + at, pending);
            if (!numberOpen) {
                write("<mn> ");
                ++indentLevel;
                numberOpen = true;
            }
            write(&c, 1);
            ++at;
            continue;
        }
        // Taken as a decimal point only directly after a number's digits. In 1.2.3 the second
        // point finds decimalSeen set and becomes an operator, and 3 starts a new number. The test
        // of pending keeps the point in "3x." from being put into the 3, which is still open while
        // x waits.
        if (c == '.' && numberOpen && !decimalSeen && pending == 0) {
            write(&c, 1);
            decimalSeen = true;
            ++at;
            continue;
        }
        bool matched = false;
        // The first match wins, in the order operators, texts, identifiers and, within a table, in
        // entry order. An entry that is a prefix of a later one would hide it.
        for (const Table &table : tables) {
            int count = 0;
            const MathMLSymbol *entries = table.entries(count);
            for (int i = 0; i < count && !matched; ++i) {
                if (!mathMLStartsWith(text, at, entries[i].text))
                    continue;
                writePending(text.constData() + at, pending);
                // Still needed after writePending, which leaves the number open when nothing was
                // pending, as in 2+.
                closeNumber();
                write(table.open);
                write(entries[i].text);
                if (entries[i].description) {
                    write("<!--");
                    write(entries[i].description);
                    write("-->");
                }
                write(table.close);
                at += int(std::strlen(entries[i].text));
                matched = true;
            }
            if (matched)
                break;
        }
        if (!matched) {
            // A reference no table holds is one character of an identifier, never its
            // pieces: split, its '&' would break the document.
            int step = 1;
            if (mathMLStartsWith(text, at, "&#x")) {
                const int end = text.indexOf(';', at);
                if (end > at)
                    step = end - at + 1;
            }
            // The character is only counted here and written later with its neighbours, so "sin"
            // in one label becomes a single mi.
            pending += step;
            at += step;
        }
    }
    // Flushes the run at the end of the label, since pending does not outlive the call: letters
    // from two terminals give two mi elements.
    writePending(text.constData() + at, pending);
}

// The node stays the caller's and is not released here. After a false answer the writer holds a
// partly written document with elements still open, so the output must be dropped.
bool parseTreeToMathML(voEngine engine, voReference node, MathMLWriter &w)
{
    const MathMLEngineCalls &calls = *w.calls;
    switch (calls.getType(engine, node)) {
    case VO_EquationTerminalNode: {
        // Labels longer than the buffer fail at the engine.
        alignas(unsigned) char buffer[MathMLTerminalCapacity];
        size_t bytes = 0;
        if (!mathMLLabel(engine, node, "UTF-32", buffer, MathMLTerminalCapacity, bytes, calls))
            return false;
        unsigned units[MathMLTerminalCapacity / 4];
        // Whole units only: 12 bytes give 3 units, of which writeTerminal writes the last two.
        const int count = int(bytes / 4);
        std::memcpy(units, buffer, size_t(count) * 4);
        w.writeTerminal(units, count);
        return true;
    }
    case VO_EquationNonTerminalNode: {
        const auto *choice = static_cast<const voIEquationNonTerminalNode *>(
            calls.getInterface(engine, VO_IEquationNonTerminalNode));
        if (!choice)
            return false;
        const int32_t index = choice->getSelectedCandidateIndex(engine, node);
        if (index == -1)
            return false;
        voReference candidate = choice->getCandidateAt(engine, node, index);
        if (!candidate)
            return false;
        // The candidate is released whether or not its subtree could be written.
        const bool ok = parseTreeToMathML(engine, candidate, w);
        calls.releaseObject(engine, candidate);
        return ok;
    }
    case VO_EquationRuleNode:
        return mathMLRule(engine, node, w);
    default:
        mathMLError("unknown node type");
        return false;
    }
}

// Answers the length the complete text needs, or -1 on failure. An answer above capacity means the
// buffer holds only the beginning, and the text is not zero-terminated.
int equationToMathML(voEngine engine, voReference tree, char *buffer, int capacity,
                     const MathMLEngineCalls &calls)
{
    MathMLWriter w(buffer, capacity);
    w.calls = &calls;
    w.write("<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n");
    // The math tag was written directly, so its level is added by hand to balance the last
    // closeElement.
    ++w.indentLevel;
    w.openElement("<mstyle displaystyle=\"true\">\n");
    // Takes a reference of its own for the walk, given back below, so the caller's hold on the
    // tree is unchanged.
    voReference root = calls.acquireObject(engine, tree);
    if (!root)
        return -1;
    const bool ok = parseTreeToMathML(engine, root, w);
    calls.releaseObject(engine, root);
    if (!ok)
        return -1;
    w.closeElement("</mstyle>\n");
    w.closeElement("</math>");
    return w.length;
}
