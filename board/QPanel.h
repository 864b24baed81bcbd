#ifndef QPANEL_H
#define QPANEL_H

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>

class DeskTopWidget;
class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QListWidget;
class QSlider;
class QStackedWidget;
class QToolButton;
class Widget;

// The board's tool panel: a frameless tool window in the 224-pixel column at the screen's
// right edge, shown and hidden with the board window. It chooses the drawing tool, the
// eraser, the shapes, the text tool and the teaching tools, the recognition modes, the
// board mode and colours, the pen colour, the language and the page.
class QPanel : public QWidget
{
    Q_OBJECT
public:
    enum : int { Width = 224 };
    // The five tool buttons, in panel order.
    enum ToolButton : int { PenTools, EraserTools, ShapeTools, TextTool, TeachingTools };

    QPanel(Widget *owner, DeskTopWidget *desk);
    ~QPanel() override;

    void fitPageList();
    void setScriptRecognition(bool on);
    void setShapeRecognition(bool on);
    void setEquationRecognition(bool on);
    void setRecognitionButtons(bool on);
    void selectDefaultTool();
    void setEditTool(bool on);
    void finishRecognition();
    void setEraserCursor(bool blank);
    int applyBoardColours();
    int applyPageMode();

    // The board mode chosen on the panel: 1, 2 or 4 (10 for a note board).
    int mode() const { return panelMode; }
    void setMode(int mode) { panelMode = mode; }
    // Mirrors a page's board mode onto the mode buttons without acting on it.
    void showPageMode(int pageMode);
    // The board-tools hot key: the first mode button and the pen.
    void showBoardTools();
    // The eraser look while an outside eraser stroke runs.
    void setEraserLook(bool on);
    bool eraserLook() const { return m_eraserLook; }
    void setInstrumentChecked(int code, bool checked);
    void setCompassChecked(bool checked);
    // The page list: count pages, current one marked.
    void refreshPageList(int count, int current);

    // A control by its object name ("pen", "eraser", "shape", "shape_square", ...).
    QAbstractButton *button(const QString &name) const;
    QWidget *choices() const;
    QListWidget *pages() const { return pageList; }
    QSlider *radiusSlider() const { return m_radius; }
    QSlider *shadeSlider() const { return m_shade; }
    QColor background() const { return backgroundColour; }
    QColor pen() const { return penColour; }

public slots:
    void sltSetComplishBtn(bool done);
    void mSetShowColor(QColor colour);

signals:
    void sigSetRecogColor(QColor colour);
    void sendCommitSignal();
    void sendRecogSignal();
    void creatNewPage();
    void sigleState(int state);
    void finishObject(bool finished);
    void exitTools();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *buildTools();
    void buildPenChoices();
    void buildEraserChoices();
    void buildShapeChoices();
    void buildTeachingChoices();
    // The curtains' choices in the third row and the compass's button beside the
    // instruments.
    void buildCurtainsAndCompass(QWidget *page, QGridLayout *grid);
    void dropCompassButton();
    void buildRecognition();
    void buildBoardModes();
    void buildFooter();
    // The screen shot as page background, beside the footer's buttons.
    void addCaptureButton(QHBoxLayout *row);
    // The mouse input panel's switch, kept in step with the panel however it hides.
    void addMouseInputButton(QHBoxLayout *row);
    QToolButton *makeButton(const QString &name, const QString &text, bool checkable);
    // A checkable choice on a choices page, in the panel's one choice group.
    QToolButton *addChoice(QWidget *page, QGridLayout *grid, int at, const char *name,
                           const QString &tip);
    void showChoices(int which);
    void chooseDrawingTool(int toolMode, int toolCode, int shapeCode);
    void chooseLine(int lineMode);
    void chooseTeachingTool(int code);
    void chooseBoardMode(int mode);
    void leaveTeachingTool();
    void placeBesideBoard();
    void takeSnapshotResult();

    int panelMode = 1;
    QListWidget *pageList = nullptr;
    Widget *owner;
    DeskTopWidget *desk;
    QToolButton *defaultToolButton = nullptr;
    std::array<QToolButton *, 5> toolButtons{};
    std::array<QToolButton *, 4> recognitionButtons{};
    QButtonGroup *recognitionGroup = nullptr;
    QWidget *recognitionColourBar = nullptr;
    QWidget *equationExtra = nullptr;
    QWidget *recognitionControl = nullptr;
    QToolButton *commitButton = nullptr;
    QColor backgroundColour = Qt::white;
    QColor penColour = Qt::black;
    QPixmap boardPicture;
    QPixmap notePicture;

    QStackedWidget *m_choices = nullptr;
    QButtonGroup *m_toolGroup = nullptr;
    QButtonGroup *m_choiceGroup = nullptr;
    QSlider *m_radius = nullptr;
    QSlider *m_shade = nullptr;
    std::array<QToolButton *, 3> m_modeButtons{};
    std::array<QToolButton *, 3> m_instrumentButtons{};
    QToolButton *m_compassButton = nullptr;
    bool m_eraserLook = false;
};

// Whether the tool panel offers a drawing tool: the board can make its item.
bool toolIsBuilt(int toolCode);

#endif
