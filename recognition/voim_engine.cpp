// The handwriting library over zinnia: strokes are split into characters, each character
// is classified on its own, and the recogniser reports on the thread of its engine.
#include "recognition/voim.h"
#include "recognition/voim_segment.h"
#include "recognition/ZinniaLibrary.h"

#include "platform/InstallSettings.h"

#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Labels reported per character at most; voimClassify asks for more when some forms are demoted.
constexpr int VoimCandidatesKept = 4;
// Room left around a character when it is scaled for the classifier.
constexpr float VoimCellMargin = 0.1f;
const char *const VoimDefaultModel = "/usr/share/tegaki/models/zinnia/handwriting-zh_CN.model";

using VoimProperties = std::map<std::string, std::string>;

// Text of nothing but blanks gives an empty string. '\r' counts as blank, so files with CRLF line
// ends read the same.
std::string voimTrim(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// "name = value" lines; '#' starts a comment line. False when the file cannot be read.
bool voimReadProperties(const char *path, VoimProperties &into)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        line = voimTrim(line);
        if (line.empty() || line[0] == '#')
            continue;
        // The first '=' splits the line, so a value may hold further ones. Lines without '=' are
        // passed over, and a repeated name takes its last value.
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        into[voimTrim(line.substr(0, eq))] = voimTrim(line.substr(eq + 1));
    }
    return true;
}

std::vector<std::string> voimWords(const std::string &text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Made only once the library is loaded.
struct VoimZinnia
{
    // A reference, not a copy: the table has to outlive each model, since the destructor calls
    // through it.
    const ZinniaLibrary::Entries &zinnia;
    zinnia_recognizer_t *recognizer = nullptr;
    explicit VoimZinnia(const ZinniaLibrary::Entries &entries) : zinnia(entries) {}
    ~VoimZinnia()
    {
        if (recognizer)
            zinnia.recognizer_destroy(recognizer);
    }
};
}

// One character: its labels, best first, and the inclusive range of strokes it was written with,
// counted from the last commit.
struct voim_Item
{
    std::vector<std::string> candidates;
    int firstStroke = -1;
    int lastStroke = -1;
};

struct voim_Result
{
    std::vector<voim_Item> items;
};

struct voim_Engine
{
    VoimProperties properties;
    // The latest failure. Calls that succeed leave it as it is, so it tells something only after a
    // call that reported failure.
    int error = VOIM_OK;
    std::string propertyText;
};

struct voim_Language
{
    std::string name;
    std::string modelPath;
};

struct voim_LanguageManager
{
    VoimProperties properties;
    // Empty until voim_refreshLanguageList fills it; voim_getLanguage and voim_setMode find
    // nothing before that.
    std::vector<voim_Language> languages;
};

struct voim_Recognizer
{
    // Not owned. voim_setMode reads the manager's language list, so the manager has to outlive its
    // use here.
    voim_LanguageManager *manager = nullptr;
    VoimProperties properties;
    // Labels moved behind the others in a character's candidates, from the "demote" property.
    std::set<std::string> demoted;
    voim_NotificationCallback callback = nullptr;
    void *userData = nullptr;
    std::shared_ptr<VoimZinnia> model;
    std::vector<VoimStroke> strokes;
    // Classified characters by their stroke span; a character's strokes never change
    // once the next character has begun, so only the last one is classified again.
    std::map<std::pair<int, int>, voim_Item> classified;
    std::unique_ptr<voim_Result> result;
    // Does no work itself: it is the context that queued calls are posted to, and so fixes the
    // thread they run on.
    std::unique_ptr<QObject> thread;
    // True while a recognition for the present generation is queued, so that further strokes do
    // not queue another.
    bool pending = false;
    // Raised by commit and cancel. Queued work carries the number it was made under and does
    // nothing when the two differ.
    unsigned generation = 0;
};

namespace {

// Gives the model for a path, or null when the library or the file cannot be opened. The map holds
// weak pointers, so recognisers share a model while at least one of them holds it, and it is
// opened again after the last has gone.
std::shared_ptr<VoimZinnia> voimOpenModel(const std::string &path)
{
    // Opened once for the process: the panel comes and goes with each use.
    static std::map<std::string, std::weak_ptr<VoimZinnia>> open;
    if (auto kept = open[path].lock())
        return kept;
    const ZinniaLibrary::Entries *zinnia = ZinniaLibrary::entries();
    if (!zinnia)
        return nullptr;
    auto model = std::make_shared<VoimZinnia>(*zinnia);
    model->recognizer = zinnia->recognizer_new();
    // On failure the shared pointer goes out of scope here, and the VoimZinnia destructor frees
    // the recogniser if there was one.
    if (!model->recognizer || !zinnia->recognizer_open(model->recognizer, path.c_str()))
        return nullptr;
    open[path] = model;
    return model;
}

// Classifies the strokes of one span as a single character. The ink is centred in a square cell
// with a margin, which keeps its proportions, and the labels are then reordered so that demoted
// forms come last.
voim_Item voimClassify(voim_Recognizer *r, const VoimCharacterSpan &span)
{
    voim_Item item;
    item.firstStroke = span.first;
    item.lastStroke = span.last;
    const float w = span.right - span.left;
    const float h = span.bottom - span.top;
    // The floor of 1 keeps the cell from shrinking to nothing for a single dot. For ink 100 wide
    // and 60 high, side is 100, margin 10 and cell 120; ox is left - 10 and oy is top - 10 - 20,
    // so the ink covers 10 to 110 across and 30 to 90 down.
    const float side = std::max({w, h, 1.0f});
    const float margin = side * VoimCellMargin;
    const float cell = side + 2 * margin;
    const float ox = span.left - margin - (side - w) / 2;
    const float oy = span.top - margin - (side - h) / 2;
    const ZinniaLibrary::Entries &zinnia = r->model->zinnia;
    zinnia_character_t *c = zinnia.character_new();
    zinnia.character_set_width(c, size_t(cell + 0.5f));
    zinnia.character_set_height(c, size_t(cell + 0.5f));
    for (int s = span.first; s <= span.last; ++s) {
        const VoimStroke &stroke = r->strokes[size_t(s)];
        // Strokes are numbered from 0 within the character, whatever their place in the whole ink.
        // Adding 0.5 before the cast rounds to the nearest whole coordinate.
        for (size_t i = 0; i < stroke.x.size(); ++i)
            zinnia.character_add(c, size_t(s - span.first), int(stroke.x[i] - ox + 0.5f),
                                 int(stroke.y[i] - oy + 0.5f));
    }
    // Asks for one extra label per demoted form, so that these cannot crowd out the others: with 3
    // demoted forms 7 labels are asked for, and at least 4 distinct ones are left if all 7 come
    // back.
    const size_t asked = size_t(VoimCandidatesKept + r->demoted.size());
    zinnia_result_t *found = zinnia.recognizer_classify(r->model->recognizer, c, asked);
    std::vector<std::string> later;
    if (found) {
        for (size_t i = 0; i < zinnia.result_size(found); ++i) {
            // Copied into a string because the result that holds the text is destroyed below.
            const std::string value = zinnia.result_value(found, i);
            (r->demoted.count(value) ? later : item.candidates).push_back(value);
        }
        zinnia.result_destroy(found);
    }
    zinnia.character_destroy(c);
    // Demoted forms are put last rather than dropped, so they still show when the others do not
    // fill the list. With d demoted, A, d, B becomes A, B, d.
    item.candidates.insert(item.candidates.end(), later.begin(), later.end());
    if (item.candidates.size() > size_t(VoimCandidatesKept))
        item.candidates.resize(size_t(VoimCandidatesKept));
    return item;
}

void voimNotify(voim_Engine *engine, voim_Recognizer *r, int code)
{
    if (!r->callback)
        return;
    unsigned char flag = 1;
    r->callback(engine, r, code, &flag);
}

// Splits the strokes into characters, classifies the spans not seen before, publishes the result
// and then notifies. The recogniser is read again after the result notification, so the callback
// must not destroy it.
void voimRecognize(voim_Engine *engine, voim_Recognizer *r)
{
    // Cleared before the callback runs, so that a stroke added from inside it queues a fresh
    // recognition.
    r->pending = false;
    if (!r->model || r->strokes.empty())
        return;
    auto result = std::make_unique<voim_Result>();
    // Takes over just the spans of this split; spans that no longer occur are forgotten. If
    // strokes 0-2 and 3 were two characters and stroke 4 joins the second, (0,2) is found again,
    // (3,4) is classified and (3,3) drops out.
    std::map<std::pair<int, int>, voim_Item> kept;
    for (const VoimCharacterSpan &span : voimSplitCharacters(r->strokes)) {
        const auto key = std::make_pair(span.first, span.last);
        auto known = r->classified.find(key);
        voim_Item item = known != r->classified.end() ? known->second : voimClassify(r, span);
        kept[key] = item;
        result->items.push_back(std::move(item));
    }
    r->classified = std::move(kept);
    // In place before the notification, because the callback may fetch it with voim_getResult. The
    // previous result is freed here, and pointers to it end with it.
    r->result = std::move(result);
    const unsigned generation = r->generation;
    voimNotify(engine, r, VOIM_NOTIFY_RESULT);
    // The callback may have cancelled, committed or added strokes.
    if (generation == r->generation && !r->pending)
        voimNotify(engine, r, VOIM_NOTIFY_IDLE);
}

// Runs on the engine's thread once the caller's event handling is over.
void voimLater(voim_Recognizer *r, std::function<void()> work)
{
    // Queued even when called on the same thread: a direct call would run the callback inside the
    // library call that caused it. The thread needs a running event loop for the work to happen.
    QMetaObject::invokeMethod(r->thread.get(), std::move(work), Qt::QueuedConnection);
}

// Records the code and returns false, so that a function answering int can fail in one statement
// with 0. Without an engine there is nowhere to record it, and the failure shows in the return
// value alone.
bool voimFail(voim_Engine *engine, int code)
{
    if (engine)
        engine->error = code;
    return false;
}

// The shared check behind the item accessors: null for a missing result or an index out of range.
const voim_Item *voimItem(voim_Result *result, int item)
{
    if (!result || item < 0 || item >= int(result->items.size()))
        return nullptr;
    return &result->items[size_t(item)];
}
}

// The file is read first and the list second, so a listed property overrides the same name in the
// file. Either may be null. An unreadable file gives a null engine, which leaves no place for an
// error code.
voim_Engine *voim_createEngine(const char *propertiesPath, const voim_Property *properties)
{
    auto engine = std::make_unique<voim_Engine>();
    if (propertiesPath && !voimReadProperties(propertiesPath, engine->properties))
        return nullptr;
    for (const voim_Property *p = properties; p && p->name; ++p)
        engine->properties[p->name] = p->value ? p->value : "";
    return engine.release();
}

// Queued recogniser work holds this pointer, so destroy the recognisers first.
void voim_destroyEngine(voim_Engine *engine)
{
    delete engine;
}

int voim_getError(voim_Engine *engine)
{
    return engine ? engine->error : VOIM_INVALID_ARGUMENT;
}

const char *voim_getPropertyAsString(voim_Engine *engine, const char *name,
                                     const char *defaultValue)
{
    if (!engine || !name)
        return defaultValue;
    const auto found = engine->properties.find(name);
    if (found == engine->properties.end())
        return defaultValue;
    engine->propertyText = found->second;
    return engine->propertyText.c_str();
}

voim_LanguageManager *voim_createLanguageManager(voim_Engine *engine, const char *propertiesPath,
                                                 int)
{
    if (!engine)
        return nullptr;
    auto manager = std::make_unique<voim_LanguageManager>();
    // Unlike the engine's, this file is required: a null path fails just like an unreadable one.
    if (!propertiesPath || !voimReadProperties(propertiesPath, manager->properties)) {
        voimFail(engine, VOIM_IO_FAILURE);
        return nullptr;
    }
    return manager.release();
}

void voim_destroyLanguageManager(voim_Engine *, voim_LanguageManager *manager)
{
    delete manager;
}

// Rebuilds the list from the "languages" property, a row of names separated by blanks. A missing
// entry means zh-CN alone, while an empty one means no languages.
void voim_refreshLanguageList(voim_Engine *engine, voim_LanguageManager *manager)
{
    if (!engine || !manager)
        return;
    manager->languages.clear();
    const auto listed = manager->properties.find("languages");
    const std::string names = listed != manager->properties.end() ? listed->second : "zh-CN";
    for (const std::string &name : voimWords(names)) {
        // A language's model: its own entry, else the installation's handwriting model.
        const auto own = manager->properties.find(name + ".model");
        std::string path;
        if (own != manager->properties.end() && !own->second.empty())
            path = own->second;
        else
            path = InstallSettings::value(QStringLiteral("HandwritingModel"),
                                          QString::fromLatin1(VoimDefaultModel))
                       .toString()
                       .toStdString();
        // A language without its model file is left out, so asking for it later reports
        // VOIM_NO_SUCH_LANGUAGE rather than an input failure.
        if (QFile::exists(QString::fromStdString(path)))
            manager->languages.push_back({name, path});
    }
}

// Returns a copy that the caller frees with voim_destroyLanguage; refreshing the list does not
// touch it.
voim_Language *voim_getLanguage(voim_Engine *engine, voim_LanguageManager *manager,
                                const char *name)
{
    if (!engine || !manager || !name)
        return nullptr;
    for (const voim_Language &language : manager->languages) {
        if (language.name == name)
            return new voim_Language(language);
    }
    voimFail(engine, VOIM_NO_SUCH_LANGUAGE);
    return nullptr;
}

void voim_destroyLanguage(voim_Engine *, voim_Language *language)
{
    delete language;
}

voim_Recognizer *voim_createRecognizer(voim_Engine *engine, voim_LanguageManager *manager,
                                       const char *propertiesPath, int)
{
    if (!engine || !manager)
        return nullptr;
    auto r = std::make_unique<voim_Recognizer>();
    r->manager = manager;
    if (propertiesPath && !voimReadProperties(propertiesPath, r->properties)) {
        voimFail(engine, VOIM_IO_FAILURE);
        return nullptr;
    }
    // Component forms the model knows but that are not written as text on their own.
    for (const std::string &form : voimWords(r->properties["demote"]))
        r->demoted.insert(form);
    // A QObject belongs to the thread that creates it, so the thread calling this function is the
    // one that gets the notifications.
    r->thread = std::make_unique<QObject>();
    return r.release();
}

void voim_destroyRecognizer(voim_Engine *, voim_Recognizer *recognizer)
{
    // Deleting the thread object drops every queued call that would reach it.
    delete recognizer;
}

// A null callback is allowed and turns notifications off; recognition still goes on and its result
// can be fetched.
int voim_setNotificationCallback(voim_Engine *engine, voim_Recognizer *recognizer,
                                 voim_NotificationCallback callback, void *userData)
{
    if (!engine || !recognizer)
        return voimFail(engine, VOIM_INVALID_ARGUMENT);
    recognizer->callback = callback;
    recognizer->userData = userData;
    return true;
}

// Accepts the mode "text" and a language from the manager's list as last refreshed. A failure
// leaves the previous model in use. Success queues no recognition: strokes already present are
// classified by the new model when the next one arrives.
int voim_setMode(voim_Engine *engine, voim_Recognizer *recognizer, const char *language,
                 const char *mode)
{
    if (!engine || !recognizer || !language || !mode)
        return voimFail(engine, VOIM_INVALID_ARGUMENT);
    if (std::string(mode) != "text")
        return voimFail(engine, VOIM_INVALID_MODE);
    for (const voim_Language &known : recognizer->manager->languages) {
        if (known.name != language)
            continue;
        auto model = voimOpenModel(known.modelPath);
        if (!model)
            return voimFail(engine, VOIM_IO_FAILURE);
        recognizer->model = std::move(model);
        // The cached characters came from the previous model and would otherwise be reused for the
        // same spans.
        recognizer->classified.clear();
        return true;
    }
    return voimFail(engine, VOIM_NO_SUCH_LANGUAGE);
}

// Stores the stroke and makes sure one recognition is queued. Needs a model, so voim_setMode has
// to succeed first.
int voim_addStroke(voim_Engine *engine, voim_Recognizer *recognizer, const float *x,
                   int xStride, const float *y, int yStride, int count)
{
    if (!engine || !recognizer || !x || !y || xStride < 1 || yStride < 1 || count < 1)
        return voimFail(engine, VOIM_INVALID_ARGUMENT);
    if (!recognizer->model)
        return voimFail(engine, VOIM_INVALID_STATE);
    recognizer->strokes.push_back(voimMakeStroke(x, xStride, y, yStride, count));
    // Three strokes added before the event loop turns give one recognition that sees all three:
    // the first queues it, the other two find pending set.
    if (!recognizer->pending) {
        recognizer->pending = true;
        const unsigned generation = recognizer->generation;
        voimLater(recognizer, [engine, recognizer, generation] {
            // A stroke queued at generation 0, then a commit, then a new stroke at generation 1
            // leave two calls waiting; the first finds 0 against 1 and does nothing, the second
            // recognises.
            if (generation == recognizer->generation)
                voimRecognize(engine, recognizer);
        });
    }
    return true;
}

void voim_commit(voim_Engine *engine, voim_Recognizer *recognizer)
{
    if (!engine || !recognizer)
        return;
    ++recognizer->generation;
    recognizer->pending = false;
    recognizer->strokes.clear();
    // Stroke numbers start again at 0, so an old span such as (0,2) would match the next
    // character's strokes and return the wrong labels.
    recognizer->classified.clear();
    recognizer->result.reset();
    // Not tied to the generation, so a later cancel or commit does not suppress this reset.
    voimLater(recognizer, [engine, recognizer] { voimNotify(engine, recognizer, VOIM_NOTIFY_RESET); });
}

// Raising the generation disarms the queued call, and clearing pending lets the next stroke queue
// a new one, which then covers the kept strokes too. The last result stays available.
void voim_cancel(voim_Engine *engine, voim_Recognizer *recognizer)
{
    if (!engine || !recognizer)
        return;
    ++recognizer->generation;
    recognizer->pending = false;
}

voim_Result *voim_getResult(voim_Engine *engine, voim_Recognizer *recognizer, int, int)
{
    if (!engine || !recognizer)
        return nullptr;
    // Null before the first recognition and after a commit. The caller must not free it.
    return recognizer->result.get();
}

int voim_getItemCount(voim_Engine *, voim_Result *result)
{
    return result ? int(result->items.size()) : -1;
}

int voim_getItemCandidateCount(voim_Engine *, voim_Result *result, int item)
{
    const voim_Item *found = voimItem(result, item);
    return found ? int(found->candidates.size()) : -1;
}

// Meant to be called twice: with a null buffer for the size, then with a buffer of that size.
// Sizes are in bytes and include the NUL, so a character of three UTF-8 bytes needs 4. A null
// encoding is taken as UTF-8, and the model's bytes are copied without conversion.
int voim_getItemCandidateLabel(voim_Engine *engine, voim_Result *result, int item,
                               int candidate, char *buffer, size_t size, const char *encoding)
{
    const voim_Item *found = voimItem(result, item);
    if (!found || candidate < 0 || candidate >= int(found->candidates.size())
        || (encoding && std::string(encoding) != "UTF-8")) {
        voimFail(engine, VOIM_INVALID_ARGUMENT);
        return -1;
    }
    const std::string &label = found->candidates[size_t(candidate)];
    if (!buffer)
        return int(label.size() + 1);
    if (size < label.size() + 1) {
        voimFail(engine, VOIM_INVALID_ARGUMENT);
        return -1;
    }
    std::copy(label.begin(), label.end(), buffer);
    buffer[label.size()] = '\0';
    return int(label.size() + 1);
}

// An item has a single ink element, numbered 0; other numbers give -1, as does a bad item.
int voim_getItemInkElementFirstStroke(voim_Engine *, voim_Result *result, int item, int element)
{
    const voim_Item *found = voimItem(result, item);
    return found && element == 0 ? found->firstStroke : -1;
}

// Inclusive: for a character of one stroke it equals the first stroke.
int voim_getItemInkElementLastStroke(voim_Engine *, voim_Result *result, int item, int element)
{
    const voim_Item *found = voimItem(result, item);
    return found && element == 0 ? found->lastStroke : -1;
}
