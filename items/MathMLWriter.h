#ifndef MATHMLWRITER_H
#define MATHMLWRITER_H

#include "recognition/MyScriptEngine.h"

// Writes the parse tree the equation recogniser gives as MathML presentation markup
// (8-bit text) for the MathML text engine. Called twice per equation: without a buffer
// to measure, then with a buffer of that size to write.

// The engine calls the writer makes; the real entry points unless a test walks its own
// trees.
struct MathMLEngineCalls
{
    voTypeId (*getType)(voEngine, voReference);
    voReference (*acquireObject)(voEngine, voReference);
    voBool (*releaseObject)(voEngine, voReference);
    const void *(*getInterface)(voEngine, voInterfaceId);
    voReference (*createObjectEx)(voEngine, voTypeId, const void *, size_t);
};
const MathMLEngineCalls &engineMathMLCalls();

class MathMLWriter
{
public:
    MathMLWriter(char *buffer, int capacity) : output(buffer), capacity(capacity) {}

    // Text of length characters (-1: up to its NUL). With a buffer, characters past the
    // capacity are counted but not stored.
    void write(const char *text, int length = -1);
    void closeNumber();
    void openElement(const char *tag);
    void closeElement(const char *tag);
    // A recognised symbol from its UTF-32 units, the first of which is skipped.
    void writeTerminal(const unsigned *units, int count);

    char *output;
    int capacity;
    int length = 0;
    bool atLineStart = false;
    int indentLevel = 0;
    bool numberOpen = false;
    bool decimalSeen = false;
    const MathMLEngineCalls *calls = &engineMathMLCalls();

private:
    void put(char c);
    void writePending(const char *end, int &pending);
};

// One entry of the symbol tables: the text matched and its description (may be null).
struct MathMLSymbol
{
    const char *text;
    const char *description;
};
// The operator, text and identifier tables, in matching order.
const MathMLSymbol *mathMLOperators(int &count);
const MathMLSymbol *mathMLTexts(int &count);
const MathMLSymbol *mathMLIdentifiers(int &count);

// The length of the document (-1 when the tree cannot be written); with a buffer at most
// capacity characters are stored, without a closing NUL.
int equationToMathML(voEngine engine, voReference tree, char *buffer, int capacity,
                     const MathMLEngineCalls &calls = engineMathMLCalls());
// Writes one node and its subtree.
bool parseTreeToMathML(voEngine engine, voReference node, MathMLWriter &writer);

#endif
