/*
 * Serves equation recognition through tables of functions over counted objects. An input collects
 * strokes; processing them needs a recogniser with both a knowledge and a grammar attached, gives
 * the layout analysis a zinnia classifier and turns the tree it returns into node objects held by
 * the input. Callers walk that tree from the result down through candidates and children, and a
 * node handed out carries a reference of its own. Failures leave a code in the engine while the
 * call answers 0, -1 or null. Resources are told apart by their opening bytes before they are
 * parsed.
 */
#include "recognition/EquationEngine.h"

#include "recognition/EquationInk.h"
#include "recognition/EquationLayout.h"

#include <zinnia.h>

#include <cmath>
#include <cstring>
#include <new>
#include <set>
#include <sstream>
#include <vector>

namespace vorec {

namespace {

// The newline is part of the header: the model bytes start right after it, at offset 7.
const char EqKnowledgeMagic[] = "eqak 1\n";

struct EqKnowledge : Object
{
    using Object::Object;
    // The body runs before the members are destroyed, so the classifier goes while the model bytes
    // it reads still exist.
    ~EqKnowledge() override
    {
        if (classifier)
            zinnia_recognizer_destroy(classifier);
    }
    // zinnia reads the model where it lies: the bytes live as long as the classifier.
    std::vector<char> model;
    zinnia_recognizer_t *classifier = nullptr;
};

struct EqGrammar : Object
{
    using Object::Object;
    // The rule names a tree may use; eqProcess refuses a tree that holds another.
    std::set<std::string> rules;
};

struct EqRecognizer : Object
{
    using Object::Object;
    // Runs when the last reference goes. The cleared slots keep a second call from releasing the
    // same objects twice.
    void dropChildren() override
    {
        if (knowledge)
            release(knowledge);
        if (grammar)
            release(grammar);
        knowledge = grammar = nullptr;
    }
    // Null until attachEquationResource fills it; a filled slot owns one reference. The same holds
    // for the grammar.
    Object *knowledge = nullptr;
    Object *grammar = nullptr;
};

struct EqInput : Object
{
    using Object::Object;
    // Besides release(), eqClear and eqProcess call this to discard an old result while the input
    // lives on. Only the input's own reference goes: a caller who took the tree with eqGetResult
    // keeps it.
    void dropChildren() override
    {
        if (result)
            release(result);
        result = nullptr;
    }
    eqink::Ink strokes;
    Object *result = nullptr;
};

struct EqTerminal : Object
{
    using Object::Object;
    // Labels and scores run in parallel: scores[i] belongs to labels[i].
    std::vector<std::string> labels;
    std::vector<float> scores;
    float box[4] = {0, 0, 0, 0};
    int strokeCount = 0;
    int selected = 0;
};

struct EqNonTerminal : Object
{
    using Object::Object;
    void dropChildren() override
    {
        for (Object *c : candidates)
            release(c);
        candidates.clear();
    }
    std::vector<Object *> candidates;
    std::vector<float> scores;
    float box[4] = {0, 0, 0, 0};
    int selected = 0;
};

struct EqRule : Object
{
    using Object::Object;
    void dropChildren() override
    {
        for (Object *c : children)
            release(c);
        children.clear();
    }
    std::string name;
    std::vector<Object *> children;
};

// Copies the analysed tree depth first. A new node starts with a count of 1, and that reference
// passes to the parent's list, so releasing the root frees the tree except for the parts callers
// still hold. A rule over two terminals gives three tracked objects, each counted once.
Object *eqMakeNode(Engine *e, const EqTree &t)
{
    switch (t.kind) {
    case EqTree::Terminal: {
        auto *o = track(e, new EqTerminal(e, VO_EquationTerminalNode));
        o->labels = t.labels;
        o->scores = t.scores;
        for (int i = 0; i < 4; ++i)
            o->box[i] = float(t.box[i]);
        o->strokeCount = t.strokeCount;
        return o;
    }
    case EqTree::NonTerminal: {
        auto *o = track(e, new EqNonTerminal(e, VO_EquationNonTerminalNode));
        for (const EqTree &c : t.children)
            o->candidates.push_back(eqMakeNode(e, c));
        o->scores = t.scores;
        return o;
    }
    case EqTree::Rule: {
        auto *o = track(e, new EqRule(e, VO_EquationRuleNode));
        o->name = t.rule;
        for (const EqTree &c : t.children)
            o->children.push_back(eqMakeNode(e, c));
        return o;
    }
    }
    return nullptr;
}

// Looks at the whole tree, candidates that are not selected included, so a single unknown rule
// name anywhere refuses all of it.
bool eqRulesKnown(const EqTree &t, const std::set<std::string> &rules)
{
    if (t.kind == EqTree::Rule && !rules.count(t.rule))
        return false;
    for (const EqTree &c : t.children) {
        if (!eqRulesKnown(c, rules))
            return false;
    }
    return true;
}

// UTF-8 text in the character set asked for; UTF-32 (little-endian) opens with a mark.
bool eqText(Engine *e, const std::string &text, voReference charset, voString *out)
{
    // A null charset is allowed and leaves the text in UTF-8, as does a charset whose name is not
    // "UTF-32".
    if (charset && !objectOf(e, charset, {VO_Charset}))
        return false;
    if (!out)
        return fail<bool>(e, VO_INVALID_ARGUMENT, false);
    std::string bytes = text;
    if (charset && static_cast<Charset *>(charset)->name == "UTF-32") {
        std::vector<uint32_t> units{0xFEFF};
        for (size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            // The lead byte gives the length of the sequence and its own payload bits. For U+00D7,
            // bytes C3 97: n is 2, C3 & 1F is 3, and 3 << 6 | 17 (hex) gives D7. The bound on i +
            // k keeps a sequence cut off at the end from reading past the text.
            const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            uint32_t u = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
            for (size_t k = 1; k < n && i + k < text.size(); ++k)
                u = (u << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            units.push_back(u);
            i += n;
        }
        bytes.assign(units.size() * 4, '\0');
        for (size_t i = 0; i < units.size(); ++i) {
            // The low byte goes first whatever the host's byte order, so D7 becomes D7 00 00 00
            // after the mark FF FE 00 00.
            for (int k = 0; k < 4; ++k)
                bytes[4 * i + size_t(k)] = char((units[i] >> (8 * k)) & 0xFF);
        }
    }
    // With null bytes only the size is reported, so a caller can ask first, allocate, then call
    // again. A buffer that is too small is refused before anything is copied, with byteCount left
    // as it was. No terminating zero is written or counted.
    if (out->bytes) {
        if (out->byteCount < bytes.size())
            return fail<bool>(e, VO_INVALID_USER_BUFFER, false);
        std::memcpy(out->bytes, bytes.data(), bytes.size());
    }
    out->byteCount = bytes.size();
    return true;
}

template <class T>
T *eqNode(voEngine engine, voReference node, int type, Engine *&e)
{
    // Set before the object is looked up, so a caller that gets a node back also has a live engine
    // to note later failures on.
    e = engineOf(engine);
    return e ? objectOf<T>(e, node, {type}) : nullptr;
}

// 5100
EqInput *eqInputOf(voEngine engine, voReference input, Engine *&e)
{
    return eqNode<EqInput>(engine, input, VO_EquationInput, e);
}

voBool eqClear(voEngine engine, voReference input)
{
    Engine *e;
    EqInput *in = eqInputOf(engine, input, e);
    if (!in)
        return 0;
    in->dropChildren();
    in->strokes.clear();
    return 1;
}

voBool eqAddStroke(voEngine engine, voReference input, const float *x, size_t xStride,
                   const float *y, size_t yStride, int32_t count)
{
    Engine *e;
    EqInput *in = eqInputOf(engine, input, e);
    if (!in)
        return 0;
    // Read into a local first: a bad coordinate halfway through leaves the input's strokes as they
    // were. A result already there stays until the next eqClear or eqProcess.
    eqink::Stroke stroke;
    if (!readStroke(x, xStride, y, yStride, count, stroke))
        return fail<voBool>(e, VO_INVALID_ARGUMENT, 0);
    in->strokes.push_back(std::move(stroke));
    return 1;
}

int32_t eqStrokeCount(voEngine engine, voReference input)
{
    Engine *e;
    EqInput *in = eqInputOf(engine, input, e);
    return in ? int32_t(in->strokes.size()) : -1;
}

// Answers 0 for a bad handle as well as for an input without a result, unlike eqStrokeCount, where
// -1 sets a failure apart from no strokes.
int32_t eqHasResult(voEngine engine, voReference input)
{
    Engine *e;
    EqInput *in = eqInputOf(engine, input, e);
    return in ? (in->result ? 1 : 0) : 0;
}

voReference eqGetResult(voEngine engine, voReference input)
{
    Engine *e;
    EqInput *in = eqInputOf(engine, input, e);
    if (!in)
        return nullptr;
    if (!in->result)
        return fail<voReference>(e, VO_INVALID_STATE, nullptr);
    // The extra reference belongs to the caller, who must release it; the input keeps its own.
    return acquired(in->result);
}

// 5103
voBool eqProcess(voEngine engine, voReference recognizer, voReference input, voCancelFunc cancel,
                 void *userData)
{
    Engine *e = engineOf(engine);
    if (!e)
        return 0;
    auto *r = objectOf<EqRecognizer>(e, recognizer, {VO_EquationRecognizer});
    auto *in = r ? objectOf<EqInput>(e, input, {VO_EquationInput}) : nullptr;
    if (!in)
        return 0;
    if (!r->knowledge)
        return fail<voBool>(e, VO_MISSING_EQUATION_ALPHABET_KNOWLEDGE, 0);
    if (!r->grammar)
        return fail<voBool>(e, VO_MISSING_EQUATION_GRAMMAR, 0);
    // Cancelling is asked about once, before the work starts, and not again during the analysis.
    if (cancel && cancel(userData))
        return fail<voBool>(e, VO_CANCELED, 0);
    // From here on the old result is gone whatever the outcome, while the refusals above leave it
    // in place.
    in->dropChildren();
    auto *knowledge = static_cast<EqKnowledge *>(r->knowledge);
    // Answers up to five label and score pairs for a group of strokes. The raw pointer is enough
    // because the recogniser holds a reference to the knowledge and the lambda is used only within
    // this call.
    const SymbolClassifier classify = [knowledge](const eqink::Ink &ink) {
        std::vector<std::pair<std::string, float>> out;
        zinnia_character_t *c = zinnia_character_new();
        // The same 1000 by 1000 frame that trainingText() declares and normalise() fits ink into;
        // the three have to change together.
        zinnia_character_set_width(c, 1000);
        zinnia_character_set_height(c, 1000);
        const eqink::Ink n = eqink::normalise(ink);
        for (size_t s = 0; s < n.size(); ++s) {
            for (const eqink::P &p : n[s])
                zinnia_character_add(c, s, int(p.x), int(p.y));
        }
        if (zinnia_result_t *result = zinnia_recognizer_classify(knowledge->classifier, c, 5)) {
            for (size_t i = 0; i < zinnia_result_size(result); ++i)
            {
                // A token that matches no glyph gives an empty label and is dropped, so fewer than
                // five pairs, or none, may come back.
                const std::string label = eqink::labelOfToken(zinnia_result_value(result, i));
                if (!label.empty())
                    out.emplace_back(label, zinnia_result_score(result, i));
            }
            zinnia_result_destroy(result);
        }
        zinnia_character_destroy(c);
        return out;
    };
    try {
        EqTree tree;
        if (!analyseEquation(in->strokes, classify, tree))
            return 1; // no ink, no result
        // The grammar does not steer the analysis; it only accepts or refuses the finished tree. A
        // refusal leaves the input without a result.
        if (!eqRulesKnown(tree, static_cast<EqGrammar *>(r->grammar)->rules))
            return fail<voBool>(e, VO_MISSING_EQUATION_GRAMMAR, 0);
        // The input takes over the root's first reference, so the count is not raised here.
        in->result = eqMakeNode(e, tree);
    } catch (const std::bad_alloc &) {
        // Running out of memory becomes an error code instead of an exception leaving through the
        // function table.
        return fail<voBool>(e, VO_OUT_OF_MEMORY, 0);
    }
    return 1;
}

// 5104 and 5105 share what a node with candidates answers.
size_t eqCandidates(const EqTerminal *t) { return t->labels.size(); }
size_t eqCandidates(const EqNonTerminal *n) { return n->candidates.size(); }

// objectOf casts to N on the strength of the type code alone, so N and Type must be named as a
// matching pair, as the tables below do.
template <class N, int Type>
N *eqChoiceOf(voEngine engine, voReference node, Engine *&e)
{
    return eqNode<N>(engine, node, Type, e);
}

template <class N, int Type>
int32_t eqNodeCount(voEngine engine, voReference node)
{
    Engine *e;
    N *n = eqChoiceOf<N, Type>(engine, node, e);
    return n ? int32_t(eqCandidates(n)) : -1;
}

template <class N, int Type>
float eqNodeScore(voEngine engine, voReference node, int32_t index)
{
    Engine *e;
    N *n = eqChoiceOf<N, Type>(engine, node, e);
    if (!n)
        return -1;
    // The limit is the number of scores, not of candidates, because this indexes the scores.
    if (index < 0 || size_t(index) >= n->scores.size())
        return fail<float>(e, VO_INDEX_OUT_OF_BOUNDS, -1);
    return n->scores[size_t(index)];
}

template <class N, int Type>
voBool eqNodeBounds(voEngine engine, voReference node, float box[4])
{
    Engine *e;
    N *n = eqChoiceOf<N, Type>(engine, node, e);
    if (!n)
        return 0;
    if (!box)
        return fail<voBool>(e, VO_INVALID_USER_BUFFER, 0);
    // n->box is an array, so its sizeof covers all four floats; the parameter box is only a
    // pointer and its sizeof would not.
    std::memcpy(box, n->box, sizeof n->box);
    return 1;
}

template <class N, int Type>
voBool eqNodeSelect(voEngine engine, voReference node, int32_t index)
{
    Engine *e;
    N *n = eqChoiceOf<N, Type>(engine, node, e);
    if (!n)
        return 0;
    if (index < 0 || size_t(index) >= eqCandidates(n))
        return fail<voBool>(e, VO_INDEX_OUT_OF_BOUNDS, 0);
    // Only the index is recorded: labels, candidates and scores keep their order, and lookups by
    // index are unaffected.
    n->selected = index;
    return 1;
}

template <class N, int Type>
int32_t eqNodeSelected(voEngine engine, voReference node)
{
    Engine *e;
    N *n = eqChoiceOf<N, Type>(engine, node, e);
    // A node without candidates answers -1 with no error noted. Otherwise the choice is 0, the
    // first, until eqNodeSelect changes it.
    return n && eqCandidates(n) ? n->selected : -1;
}

voBool eqTermLabel(voEngine engine, voReference node, int32_t index, voReference charset,
                   voString *label)
{
    Engine *e;
    auto *t = eqNode<EqTerminal>(engine, node, VO_EquationTerminalNode, e);
    if (!t)
        return 0;
    if (index < 0 || size_t(index) >= t->labels.size())
        return fail<voBool>(e, VO_INDEX_OUT_OF_BOUNDS, 0);
    return eqText(e, t->labels[size_t(index)], charset, label) ? 1 : 0;
}

int32_t eqTermStrokes(voEngine engine, voReference node)
{
    Engine *e;
    auto *t = eqNode<EqTerminal>(engine, node, VO_EquationTerminalNode, e);
    return t ? t->strokeCount : -1;
}

voReference eqChoiceAt(voEngine engine, voReference node, int32_t index)
{
    Engine *e;
    auto *n = eqNode<EqNonTerminal>(engine, node, VO_EquationNonTerminalNode, e);
    if (!n)
        return nullptr;
    if (index < 0 || size_t(index) >= n->candidates.size())
        return fail<voReference>(e, VO_INDEX_OUT_OF_BOUNDS, nullptr);
    // As with eqGetResult, the caller gets a reference of its own, so the candidate outlives the
    // input if need be.
    return acquired(n->candidates[size_t(index)]);
}

// 5106
voBool eqRuleName(voEngine engine, voReference node, voReference charset, voString *name)
{
    Engine *e;
    auto *r = eqNode<EqRule>(engine, node, VO_EquationRuleNode, e);
    return r && eqText(e, r->name, charset, name) ? 1 : 0;
}

int32_t eqRuleChildCount(voEngine engine, voReference node)
{
    Engine *e;
    auto *r = eqNode<EqRule>(engine, node, VO_EquationRuleNode, e);
    return r ? int32_t(r->children.size()) : -1;
}

voReference eqRuleChild(voEngine engine, voReference node, int32_t index)
{
    Engine *e;
    auto *r = eqNode<EqRule>(engine, node, VO_EquationRuleNode, e);
    if (!r)
        return nullptr;
    if (index < 0 || size_t(index) >= r->children.size())
        return fail<voReference>(e, VO_INDEX_OUT_OF_BOUNDS, nullptr);
    return acquired(r->children[size_t(index)]);
}

// Entries are matched to the struct's members by position alone. Functions with the same
// signature, such as eqNodeCount and eqNodeSelected, could be swapped without an error from the
// compiler.
const voIEquationInput EquationInputTable = {eqClear, eqAddStroke, eqStrokeCount, eqHasResult,
                                             eqGetResult};
const voIEquationRecognizer EquationRecognizerTable = {eqProcess};
const voIEquationTerminalNode EquationTerminalTable = {
    eqNodeCount<EqTerminal, VO_EquationTerminalNode>,
    eqNodeScore<EqTerminal, VO_EquationTerminalNode>,
    eqNodeBounds<EqTerminal, VO_EquationTerminalNode>,
    eqNodeSelect<EqTerminal, VO_EquationTerminalNode>,
    eqTermLabel,
    eqTermStrokes,
    eqNodeSelected<EqTerminal, VO_EquationTerminalNode>};
// Bounds and select stand before score here, unlike in the terminal table.
const voIEquationNonTerminalNode EquationNonTerminalTable = {
    eqNodeCount<EqNonTerminal, VO_EquationNonTerminalNode>,
    eqNodeBounds<EqNonTerminal, VO_EquationNonTerminalNode>,
    eqNodeSelect<EqNonTerminal, VO_EquationNonTerminalNode>,
    eqNodeScore<EqNonTerminal, VO_EquationNonTerminalNode>,
    eqChoiceAt,
    eqNodeSelected<EqNonTerminal, VO_EquationNonTerminalNode>};
const voIEquationRuleNode EquationRuleTable = {eqRuleName, eqRuleChildCount, eqRuleChild};

// Reads a text whose first line is exactly "grm 1", followed by lines of the form "rule NAME".
// Empty lines and lines starting with # are skipped, a repeated name counts once, and anything
// else refuses the whole resource. The object is made only after the parse succeeds, so a failure
// leaves nothing to undo.
Object *eqLoadGrammar(Engine *e, const std::string &text)
{
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    if (line != "grm 1")
        return fail<Object *>(e, VO_INVALID_RESOURCE, nullptr);
    std::set<std::string> rules;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // Size 5 means "rule " with no name after it.
        if (line.compare(0, 5, "rule ") != 0 || line.size() == 5)
            return fail<Object *>(e, VO_INVALID_RESOURCE, nullptr);
        rules.insert(line.substr(5));
    }
    if (rules.empty())
        return fail<Object *>(e, VO_INVALID_RESOURCE, nullptr);
    auto *g = track(e, new EqGrammar(e, VO_EquationGrammar));
    g->rules = std::move(rules);
    return g;
}

Object *eqLoadKnowledge(Engine *e, const std::string &bytes)
{
    // sizeof counts the terminating zero of the literal, hence the -1. The caller has already
    // matched this header, so bytes is at least this long.
    const size_t head = sizeof EqKnowledgeMagic - 1;
    auto *k = new EqKnowledge(e, VO_EquationAlphabetKnowledge);
    k->model.assign(bytes.begin() + long(head), bytes.end());
    k->classifier = zinnia_recognizer_new();
    // The order matters: zinnia is asked to open the model only once there is a classifier and at
    // least one byte to read.
    if (!k->classifier || k->model.empty()
        || !zinnia_recognizer_open_from_ptr(k->classifier, k->model.data(), k->model.size())) {
        // Plain delete is right here because the object is not tracked yet; its destructor closes
        // the classifier.
        delete k;
        return fail<Object *>(e, VO_INVALID_RESOURCE, nullptr);
    }
    return track(e, k);
}

}

// A range test: it relies on the equation type codes lying together between these two.
bool isEquationType(int type)
{
    return type >= VO_EquationInput && type <= VO_EquationRuleNode;
}

Object *createEquationObject(Engine *e, int type)
{
    switch (type) {
    case VO_EquationInput:
        return track(e, new EqInput(e, type));
    case VO_EquationRecognizer:
        return track(e, new EqRecognizer(e, type));
    // These types exist but cannot be made empty: resources come from loading and nodes from
    // eqProcess. That is why their error differs from the one for an unknown type.
    case VO_EquationAlphabetKnowledge:
    case VO_EquationGrammar:
    case VO_EquationTerminalNode:
    case VO_EquationNonTerminalNode:
    case VO_EquationRuleNode:
        return fail<Object *>(e, VO_TYPE_NOT_CONCRETE, nullptr);
    default:
        return fail<Object *>(e, VO_NO_SUCH_TYPE, nullptr);
    }
}

const void *equationInterface(int id)
{
    switch (id) {
    case VO_IEquationInput:
        return &EquationInputTable;
    case VO_IEquationRecognizer:
        return &EquationRecognizerTable;
    case VO_IEquationTerminalNode:
        return &EquationTerminalTable;
    case VO_IEquationNonTerminalNode:
        return &EquationNonTerminalTable;
    case VO_IEquationRuleNode:
        return &EquationRuleTable;
    default:
        return nullptr;
    }
}

// Looks at the kind only, not the version: "eqak 2" is claimed here and then refused by
// loadEquationResource. Bytes shorter than a prefix simply compare unequal.
bool isEquationResource(const std::string &bytes)
{
    return bytes.compare(0, 4, "grm ") == 0 || bytes.compare(0, 5, "eqak ") == 0;
}

Object *loadEquationResource(Engine *e, const std::string &bytes)
{
    if (bytes.compare(0, 4, "grm ") == 0)
        return eqLoadGrammar(e, bytes);
    if (bytes.compare(0, sizeof EqKnowledgeMagic - 1, EqKnowledgeMagic) == 0)
        return eqLoadKnowledge(e, bytes);
    return fail<Object *>(e, VO_INVALID_RESOURCE, nullptr);
}

// Replaces what the slot held and takes a reference of its own, so the caller's stays the
// caller's. The recognizer is cast without a check and must already be known to be an
// EqRecognizer.
bool attachEquationResource(Engine *e, Object *recognizer, Object *resource)
{
    auto *r = static_cast<EqRecognizer *>(recognizer);
    // An unfit type also picks the knowledge slot, but the check below returns before the slot is
    // touched.
    Object *&slot = resource->type == VO_EquationGrammar ? r->grammar : r->knowledge;
    if (resource->type != VO_EquationGrammar && resource->type != VO_EquationAlphabetKnowledge)
        return fail<bool>(e, VO_INVALID_OBJECT, false);
    if (slot)
        release(slot);
    slot = acquired(resource);
    return true;
}

}
