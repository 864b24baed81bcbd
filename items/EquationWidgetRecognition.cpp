/*
 * Turns the waiting strokes into one formula picture. RecogSlot drives it: it sets up the engine,
 * feeds the strokes, writes the result tree as MathML, renders that and adds the picture at the
 * ink's top left corner. The engine and its objects are globals that live for one such run, and
 * each way out after setup goes through releaseEquationEngine. That call also drops the waiting
 * strokes, so a failed recognition uses them up as well.
 */
#include "items/EquationWidget.h"

#include "items/EquationRecognizer.h"
#include "items/MathMLWriter.h"
#include "items/RecognitionEngine.h"
#include "main/MathMLLibrary.h"
#include "platform/PromptService.h"

#include <QPainter>

#include <cmath>
#include <memory>

voReference EquationRecognizerObject = nullptr;
voReference EquationInkInput = nullptr;
voReference EquationResultTree = nullptr;

namespace {

const char EquationKnowledgeResource[] = "equation/equation-ak.res";
const char EquationGrammarResource[] = "equation/equation-grm-standard.res";

// The cast from void is unchecked, so T must be the table type that belongs to id.
template <class T>
const T *equationInterfaceTable(voInterfaceId id)
{
    const void *table = engineCalls().getInterface(RecognitionEngineHandle, id);
    checkEngineError(table != nullptr);
    return static_cast<const T *>(table);
}

// The recogniser must exist before this is called. The resource reference is given back once it
// has been attached.
void equationAttach(const char *path)
{
    voReference resource = loadEngineResource(path);
    const auto *attach = equationInterfaceTable<voIAttachTarget>(VO_IAttachTarget);
    checkEngineError(attach->attach(RecognitionEngineHandle, EquationRecognizerObject, resource));
    checkEngineError(engineCalls().releaseObject(RecognitionEngineHandle, resource));
}

}

// Each step needs the one before it. A false return can leave some objects made; the caller's
// failRecognition releases them, and null ones are skipped.
bool EquationWidget::setupEquationEngine()
{
    if (!RecognitionEngineLibrary::entries())
        return false;
    RecognitionEngineHandle = engineCalls().createEngine(VO_ENGINE_VERSION);
    if (!RecognitionEngineHandle)
        return false;
    EquationRecognizerObject = engineCalls().createObject(RecognitionEngineHandle, VO_EquationRecognizer);
    if (!EquationRecognizerObject)
        return false;
    equationAttach(EquationKnowledgeResource);
    equationAttach(EquationGrammarResource);
    EquationInkInput = engineCalls().createObject(RecognitionEngineHandle, VO_EquationInput);
    return EquationInkInput != nullptr;
}

void EquationWidget::releaseEquationEngine()
{
    // The ink is cleared ahead of the handle test, so this part takes effect without an engine
    // too.
    m_points.clear();
    m_strokeRects.clear();
    m_strokes.clear();
    m_penDown = false;
    freeArrays();
    if (!RecognitionEngineHandle)
        return;
    // The objects go before the engine that made them, since releasing them needs its handle.
    for (voReference *object : {&EquationResultTree, &EquationInkInput, &EquationRecognizerObject}) {
        if (*object)
            checkEngineError(engineCalls().releaseObject(RecognitionEngineHandle, *object));
        *object = nullptr;
    }
    checkEngineError(engineCalls().destroyEngine(RecognitionEngineHandle));
    RecognitionEngineHandle = nullptr;
}

void EquationWidget::failRecognition()
{
    releaseEquationEngine();
    // Falling back to m_clean takes the ink off the screen and leaves the earlier formula
    // pictures.
    m_display = m_clean;
    update();
}

bool EquationWidget::feedStrokes()
{
    const auto *input = equationInterfaceTable<voIEquationInput>(VO_IEquationInput);
    for (const QList<QPoint> &stroke : qAsConst(m_strokes)) {
        // The arrays are made anew for each stroke at its own length; the last pair stays until
        // the engine is released.
        freeArrays();
        m_x = new float[size_t(stroke.size())];
        m_y = new float[size_t(stroke.size())];
        for (int i = 0; i < stroke.size(); ++i) {
            m_x[i] = float(stroke[i].x());
            m_y[i] = float(stroke[i].y());
        }
        checkEngineError(input->addStroke(RecognitionEngineHandle, EquationInkInput, m_x,
                                          sizeof(float), m_y, sizeof(float), stroke.size()));
    }
    const auto *recognizer = equationInterfaceTable<voIEquationRecognizer>(VO_IEquationRecognizer);
    checkEngineError(recognizer->process(RecognitionEngineHandle, EquationRecognizerObject,
                                         EquationInkInput, nullptr, nullptr));
    // No result is not an engine error: it returns false, and the caller treats it like a failed
    // setup.
    if (!input->hasResult(RecognitionEngineHandle, EquationInkInput))
        return false;
    EquationResultTree = input->getResult(RecognitionEngineHandle, EquationInkInput);
    return EquationResultTree != nullptr;
}

QByteArray EquationWidget::writeMathML()
{
    // A null buffer with size -1 asks for the length alone. A negative length, or a second pass
    // that disagrees with the first, gives empty text, which RecogSlot takes as failure.
    const int n = equationToMathML(RecognitionEngineHandle, EquationResultTree, nullptr, -1);
    if (n < 0)
        return QByteArray();
    // Sized by the measuring pass; the writing pass stores no more than that.
    QByteArray text(n, '\0');
    const int written = equationToMathML(RecognitionEngineHandle, EquationResultTree,
                                         text.data(), n);
    if (written != n)
        return QByteArray();
    return text;
}

QImage EquationWidget::renderMathML(const QString &writerText, const QColor &colour)
{
    return MathMLLibrary::render(writerText, colour);
}

void EquationWidget::RecogSlot()
{
    if (m_strokes.isEmpty())
        return;
    m_lastMathML.clear();
    const bool ready = setupEquationEngine();
    m_recognizer->hide();
    if (!ready || !feedStrokes()) {
        failRecognition();
        // The user is told when the library is absent; the other failures on this path just remove
        // the ink.
        if (!RecognitionEngineLibrary::entries())
            PromptService::message(this, QMessageBox::Warning, tr("Equation"),
                                   RecognitionEngineLibrary::missingText(), QMessageBox::Ok);
        return;
    }
    m_lastMathML = writeMathML();
    if (m_lastMathML.isEmpty()) {
        failRecognition();
        return;
    }
    const QPoint position(m_inkBox[0], m_inkBox[1]);
    const QImage picture = renderMathML(QString::fromLatin1(m_lastMathML), m_colour);
    if (picture.isNull()) {
        failRecognition();
        PromptService::message(this, QMessageBox::Warning, tr("Equation"), MathMLLibrary::missingText(),
                               QMessageBox::Ok);
        return;
    }
    // Both lists grow together, and not before the picture is known to exist, so a failed
    // rendering cannot put them out of step.
    m_positions.append(position);
    m_pictures.append(picture);
    // Drawing on m_clean rather than the current display makes the formula replace its ink. The
    // result then becomes the new m_clean, so later recognitions keep this picture.
    m_display = m_clean;
    QPainter painter(&m_display);
    painter.drawImage(position, picture);
    painter.end();
    m_clean = m_display;
    // This empties the strokes, so a second call straight afterwards returns at once instead of
    // adding the picture twice.
    releaseEquationEngine();
    update();
}
