/*
 * Feeds the MathML writer with parse trees built by hand and compares its output byte for byte. A
 * small fake engine owns the nodes and hands them out through the same table of calls the writer
 * uses on real trees, counting references as it goes. The writer runs twice in most tests, first
 * without a buffer to get the length and then into a buffer of that size, and the counts must
 * balance at the end. Since the calls carry no pointer to the fake, a global has to name the
 * current one before the writer is called.
 */
#include "items/MathMLWriter.h"
#include "tests/support/KovaTest.h"

#include <QTemporaryFile>

#include <cstdio>
#include <memory>
#include <unistd.h>

// The MathML writer on parse trees built here, walked through the same engine calls the
// recogniser's trees are walked with.
class tst_mathmlwriter : public QObject
{
    Q_OBJECT
private slots:
    void numbersJoinAcrossTerminals();
    void lettersAndTables_data();
    void lettersAndTables();
    void fencesWriteOnlyOtherBrackets_data();
    void fencesWriteOnlyOtherBrackets();
    void measuringAndWritingAgree_data();
    void measuringAndWritingAgree();
    void unknownRuleFailsTheDocument();
    void tablesAndDescriptions();
};

namespace {

// A parse tree node of the fake engine.
struct FakeNode
{
    // The type decides which other fields count: a terminal has a label, a rule node a rule name
    // and children, and a non-terminal just its children.
    int type = VO_EquationTerminalNode;
    QString label;
    QByteArray rule;
    QVector<FakeNode *> children;
};

struct FakeEngine
{
    // Owns the nodes. They are held by pointer, so addresses already given out stay valid while
    // the vector grows, and trees may be used as long as the engine lives.
    std::vector<std::unique_ptr<FakeNode>> nodes;
    // References to nodes and to charsets are counted apart, so that a leak of one kind cannot be
    // hidden by an extra release of the other.
    int acquired = 0;
    int released = 0;
    int charsets = 0;
    int charsetsReleased = 0;

    FakeNode *terminal(const QString &label)
    {
        nodes.push_back(std::make_unique<FakeNode>());
        nodes.back()->label = label;
        return nodes.back().get();
    }
    FakeNode *rule(const QByteArray &name, QVector<FakeNode *> children)
    {
        nodes.push_back(std::make_unique<FakeNode>());
        nodes.back()->type = VO_EquationRuleNode;
        nodes.back()->rule = name;
        nodes.back()->children = children;
        return nodes.back().get();
    }
    FakeNode *choice(FakeNode *only)
    {
        nodes.push_back(std::make_unique<FakeNode>());
        nodes.back()->type = VO_EquationNonTerminalNode;
        nodes.back()->children = {only};
        return nodes.back().get();
    }
    // A row as the recogniser gives it: horizontal pairs to the right.
    FakeNode *row(QVector<FakeNode *> parts)
    {
        // Built from the right: a, b, c becomes pair(a, pair(b, c)). A single part is returned as
        // it is, and the list must not be empty.
        FakeNode *tree = parts.takeLast();
        while (!parts.isEmpty())
            tree = rule("horizontal pair", {parts.takeLast(), tree});
        return tree;
    }
    FakeNode *symbols(const QStringList &labels)
    {
        QVector<FakeNode *> parts;
        for (const QString &l : labels)
            parts << terminal(l);
        return row(parts);
    }
};

// The fake calls are plain functions and the engine argument is null in these tests, so they find
// their counters through this pointer. It must be set before each run of the writer.
FakeEngine *Fake = nullptr;
// The two arrays serve as charset handles and are told apart by address, not by their text.
char FakeUtf8[] = "UTF-8";
char FakeUtf32[] = "UTF-32";

FakeNode *fakeNode(voReference r) { return static_cast<FakeNode *>(r); }

voBool fakeText(const QByteArray &bytes, voString *s)
{
    // With no buffer only the size is reported, so a caller can ask first and fetch afterwards. A
    // buffer that is too small fails and leaves the count untouched. No terminating zero is added.
    if (s->bytes) {
        if (s->byteCount < size_t(bytes.size()))
            return 0;
        memcpy(s->bytes, bytes.constData(), size_t(bytes.size()));
    }
    s->byteCount = size_t(bytes.size());
    return 1;
}

voBool fakeLabel(voEngine, voReference node, int32_t index, voReference charset, voString *s)
{
    const QString &label = fakeNode(node)->label;
    if (index != 0)
        return 0;
    if (charset == FakeUtf8)
        return fakeText(label.toUtf8(), s);
    QByteArray units;
    // In UTF-32 the label has a byte order mark in front and comes in the machine's byte order, so
    // "x" gives two units or 8 bytes. The mark tells the reader which order that is.
    QVector<uint> code = (QStringLiteral("\uFEFF") + label).toUcs4();
    for (uint u : code)
        units.append(reinterpret_cast<const char *>(&u), 4);
    return fakeText(units, s);
}

// The first candidate is the chosen one, which fits fakeLabel, where only index 0 exists, and the
// single child of a choice node.
int32_t fakeSelected(voEngine, voReference) { return 0; }

voReference fakeChild(voEngine, voReference node, int32_t index)
{
    FakeNode *n = fakeNode(node);
    // An index out of range gives null and counts no reference, so the caller has something to
    // release only when it got a node.
    if (index < 0 || index >= n->children.size())
        return nullptr;
    ++Fake->acquired;
    return n->children[index];
}

voBool fakeRuleName(voEngine, voReference node, voReference, voString *s)
{
    return fakeText(fakeNode(node)->rule, s);
}

// The entries are matched by position. Those left null are functions the trees here do not need; a
// writer that starts to use one would call through a null pointer.
const voIEquationTerminalNode FakeTerminalTable = {nullptr, nullptr, nullptr, nullptr,
                                                   fakeLabel, nullptr, fakeSelected};
const voIEquationNonTerminalNode FakeChoiceTable = {nullptr, nullptr, nullptr,
                                                    nullptr, fakeChild, fakeSelected};
const voIEquationRuleNode FakeRuleTable = {fakeRuleName, nullptr, fakeChild};

const MathMLEngineCalls FakeCalls = {
    [](voEngine, voReference o) -> voTypeId { return o ? fakeNode(o)->type : -1; },
    [](voEngine, voReference o) -> voReference {
        ++Fake->acquired;
        return o;
    },
    [](voEngine, voReference o) -> voBool {
        // A release arrives as a bare pointer, so the charset handles are recognised by address
        // and anything else counts as a node.
        if (o == FakeUtf8 || o == FakeUtf32)
            ++Fake->charsetsReleased;
        else
            ++Fake->released;
        return 1;
    },
    [](voEngine, voInterfaceId id) -> const void * {
        switch (id) {
        case VO_IEquationTerminalNode: return &FakeTerminalTable;
        case VO_IEquationNonTerminalNode: return &FakeChoiceTable;
        case VO_IEquationRuleNode: return &FakeRuleTable;
        default: return nullptr;
        }
    },
    [](voEngine, voTypeId, const void *name, size_t) -> voReference {
        ++Fake->charsets;
        // Any name other than "UTF-8" gets the UTF-32 handle, so a request for a third charset
        // would go unnoticed.
        return qstrcmp(static_cast<const char *>(name), "UTF-8") == 0 ? FakeUtf8 : FakeUtf32;
    },
};

QByteArray document(const QByteArray &body)
{
    // The frame round each expected body. Body lines begin at four spaces, one step inside the
    // style element, and no line break follows the last tag.
    return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n"
           "  <mstyle displaystyle=\"true\">\n"
           + body + "  </mstyle>\n</math>";
}

// Measures, writes into a buffer of that size, and checks that nothing leaked.
QByteArray written(FakeEngine &fake, FakeNode *tree)
{
    // Failures come back as text instead of failing here, so the caller's comparison prints the
    // reason. The counts cover both passes together. A document that fails returns "-1" before
    // they are looked at, so tests of failures have to compare the counts themselves.
    Fake = &fake;
    const int n = equationToMathML(nullptr, tree, nullptr, -1, FakeCalls);
    if (n < 0)
        return QByteArray("-1");
    QByteArray text(n, '\0');
    if (equationToMathML(nullptr, tree, text.data(), n, FakeCalls) != n)
        return QByteArray("lengths differ");
    if (fake.acquired != fake.released || fake.charsets != fake.charsetsReleased)
        return QByteArray("references left");
    return text;
}

}

void tst_mathmlwriter::numbersJoinAcrossTerminals()
{
    FakeEngine fake;
    // The digits come in separate terminals and still make one number. The second point cannot
    // belong to "12.5" any more, so it ends the number and is written as an operator.
    FakeNode *tree = fake.choice(fake.symbols({"1", "2", ".", "5", "."}));
    QCOMPARE(written(fake, tree), document("    <mn> 12.5 </mn>\n    <mo> . </mo>\n"));
}

void tst_mathmlwriter::lettersAndTables_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("x") << QStringList{"x"} << QByteArray("    <mi> x </mi>\n");
    QTest::newRow("sin in one label") << QStringList{"sin"} << QByteArray("    <mi> sin </mi>\n");
    // A label is split by the kind of its characters: "x2" gives an identifier and a number, while
    // "sin" stays whole.
    QTest::newRow("letters then digits")
        << QStringList{"x2"} << QByteArray("    <mi> x </mi>\n    <mn> 2 </mn>\n");
    QTest::newRow("escaped operator")
        << QStringList{"a", "<", "b"}
        << QByteArray("    <mi> a </mi>\n    <mo> &lt; </mo>\n    <mi> b </mi>\n");
    QTest::newRow("described operator")
        << QStringList{"2", "\u00D7", "3"}
        << QByteArray("    <mn> 2 </mn>\n    <mo> &#x00D7;<!--multiplication sign--> </mo>\n"
                      "    <mn> 3 </mn>\n");
    QTest::newRow("text table") << QStringList{"\u20AC"}
                                << QByteArray("    <mtext> &#x20AC;<!--euro sign--> </mtext>\n");
    // Descriptions are compared to the letter, so the spelling here has to match the table's. The
    // last row has a letter the tables do not list, which is written as a bare numeric reference
    // without a description.
    QTest::newRow("identifier table")
        << QStringList{"\u03BB"} << QByteArray("    <mi> &#x03BB;<!--gree small letter lambda--> </mi>\n");
    QTest::newRow("unknown character")
        << QStringList{"\u03B6"} << QByteArray("    <mi> &#x03B6; </mi>\n");
}

void tst_mathmlwriter::lettersAndTables()
{
    QFETCH(QStringList, labels);
    QFETCH(QByteArray, body);
    FakeEngine fake;
    QCOMPARE(written(fake, fake.symbols(labels)), document(body));
}

void tst_mathmlwriter::fencesWriteOnlyOtherBrackets_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    QTest::addColumn<QByteArray>("tag");
    // Round brackets are the default of the element, so they are not written out. Empty labels
    // count as round too. Each side is judged alone: in the last row only the opening one differs,
    // and its quote is escaped because it stands inside an attribute.
    QTest::newRow("round") << "(" << ")" << QByteArray("<mfenced><mrow>");
    QTest::newRow("square") << "[" << "]" << QByteArray("<mfenced open=\"[\" close=\"]\"><mrow>");
    QTest::newRow("empty labels") << "" << "" << QByteArray("<mfenced><mrow>");
    QTest::newRow("quote escaped") << "\"" << ")" << QByteArray("<mfenced open=\"&quot;\"><mrow>");
}

void tst_mathmlwriter::fencesWriteOnlyOtherBrackets()
{
    QFETCH(QString, open);
    QFETCH(QString, close);
    QFETCH(QByteArray, tag);
    FakeEngine fake;
    // The content is the first child; the two brackets follow it, although the opening one has to
    // be written before the content.
    FakeNode *fence = fake.rule("fence", {fake.symbols({"a", "+", "b"}), fake.terminal(open),
                                          fake.terminal(close)});
    // A number before the fence is closed before its tag.
    FakeNode *tree = fake.row({fake.terminal("2"), fence});
    QCOMPARE(written(fake, tree),
             document("    <mn> 2 </mn>\n    " + tag + "\n        <mi> a </mi>\n"
                      "        <mo> + </mo>\n        <mi> b </mi>\n      </mrow>\n"
                      "    </mfenced>\n"));
}

void tst_mathmlwriter::measuringAndWritingAgree_data()
{
    QTest::addColumn<int>("shape");
    QTest::newRow("fraction in a power") << 0;
    QTest::newRow("root with a subscript") << 1;
    QTest::newRow("three children") << 2;
}

void tst_mathmlwriter::measuringAndWritingAgree()
{
    QFETCH(int, shape);
    FakeEngine fake;
    FakeNode *tree = nullptr;
    if (shape == 0) {
        // The stroke that draws the fraction bar is the first child, followed by numerator and
        // denominator. The root sign comes first in the same way in the next shape.
        FakeNode *fraction = fake.rule("fraction", {fake.terminal("-"), fake.symbols({"1", "2"}),
                                                    fake.symbols({"3", "x"})});
        tree = fake.rule("superscript", {fake.terminal("e"), fraction});
    } else if (shape == 1) {
        tree = fake.rule("sqrt", {fake.terminal("\u221A"),
                                  fake.rule("subscript", {fake.terminal("a"), fake.terminal("1")})});
    } else {
        tree = fake.rule("subsuperscript",
                         {fake.terminal("x"), fake.terminal("i"), fake.terminal("2")});
    }
    tree = fake.rule("identity", {fake.choice(tree)});
    Fake = &fake;
    const int measured = equationToMathML(nullptr, tree, nullptr, -1, FakeCalls);
    QVERIFY(measured > 0);
    // Eight spare bytes behind the measured length show an overrun: they must still be "#"
    // afterwards, which also rules out a terminating zero.
    QByteArray text(measured + 8, '#');
    QCOMPARE(equationToMathML(nullptr, tree, text.data(), measured, FakeCalls), measured);
    // Nothing past the measured length, and every line indented by its depth.
    QVERIFY(text.endsWith("</math>########"));
    text.chop(8);
    // Follows the tags line by line. A closing tag lowers the depth before its own line is
    // checked, an opening one raises it for the lines after. Lines that open and close an element,
    // such as an identifier, contain "</" and leave the depth alone.
    int depth = 0;
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray body = line.trimmed();
        if (body.startsWith("</") && !body.startsWith("</mn"))
            --depth;
        // Trimming takes both ends, so a stray space at the end of a line would be counted too and
        // fail the check.
        const int spaces = line.size() - line.trimmed().size();
        QCOMPARE(spaces, 2 * depth);
        if (body.startsWith("<m") && !body.contains("</"))
            ++depth;
    }
    // A buffer shorter than the text takes no more than it holds.
    QByteArray shortBuffer(20, '#');
    // The full length is returned even when only 10 bytes fit, so a caller can tell that the text
    // was cut off.
    QCOMPARE(equationToMathML(nullptr, tree, shortBuffer.data(), 10, FakeCalls), measured);
    QCOMPARE(shortBuffer.mid(10), QByteArray(10, '#'));
}

void tst_mathmlwriter::unknownRuleFailsTheDocument()
{
    FakeEngine fake;
    FakeNode *tree = fake.row({fake.terminal("1"), fake.rule("hyperscript", {fake.terminal("2")})});
    QTemporaryFile err;
    QVERIFY(err.open());
    // Text already buffered has to go out to the real stderr before descriptor 2 is pointed at the
    // file, or it would end up in the comparison.
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(err.handle(), 2);
    Fake = &fake;
    const int n = equationToMathML(nullptr, tree, nullptr, -1, FakeCalls);
    // The writer's message has to leave the buffer while descriptor 2 still leads to the file. The
    // old stream is back before the first check, so a failure is reported where it belongs.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    QCOMPARE(n, -1);
    // The file position was moved by the writes through the duplicated descriptor, so reading has
    // to start again from the front.
    err.seek(0);
    QCOMPARE(err.readAll(), QByteArray("parseTreeToMathML: error: unknown rule\n"));
    // The walk stops half-way, but what it acquired up to that point must still be released.
    QCOMPARE(fake.acquired, fake.released);
    // A name is read whole: the start of a known one is not that one.
    FakeEngine prefix;
    QCOMPARE(written(prefix, prefix.rule("frac", {prefix.terminal("-"), prefix.terminal("1"),
                                                  prefix.terminal("2")})),
             QByteArray("-1"));
}

void tst_mathmlwriter::tablesAndDescriptions()
{
    int operators = 0, texts = 0, identifiers = 0;
    const MathMLSymbol *o = mathMLOperators(operators);
    const MathMLSymbol *t = mathMLTexts(texts);
    const MathMLSymbol *i = mathMLIdentifiers(identifiers);
    // The indices below are only valid with these sizes: 80 is the last operator. Checking single
    // entries by position also catches a row that was swapped or moved while the count stayed
    // right.
    QCOMPARE(QVector<int>({operators, texts, identifiers}), QVector<int>({81, 13, 23}));
    QCOMPARE(QByteArray(o[0].text), QByteArray("("));
    QCOMPARE(QByteArray(o[80].text), QByteArray("_"));
    QCOMPARE(QByteArray(o[38].text), QByteArray("&#x2190;"));
    QCOMPARE(QByteArray(o[53].text), QByteArray("&#x21D5;"));
    QCOMPARE(QByteArray(t[8].description), QByteArray("double-struck capital C"));
    QCOMPARE(QByteArray(i[8].description), QByteArray("gree small letter lambda"));
    QCOMPARE(QByteArray(i[18].description), QByteArray("greek small letter psi "));
    // Only numeric character references carry a description.
    for (const auto &table : {qMakePair(o, operators), qMakePair(t, texts), qMakePair(i, identifiers)}) {
        for (int k = 0; k < table.second; ++k) {
            // Both directions are tested at once: an entry with a numeric reference must have a
            // description, and a literal one such as "(" must have a null pointer, not an empty
            // string.
            const bool reference = QByteArray(table.first[k].text).startsWith("&#x");
            QVERIFY2(reference == (table.first[k].description != nullptr), table.first[k].text);
        }
    }
}

QTEST_MAIN(tst_mathmlwriter)
#include "tst_mathmlwriter.moc"
