#ifndef TOOLBAR_H
#define TOOLBAR_H

#include <QFont>
#include <QWidget>

class QComboBox;
class QFontComboBox;
class QPushButton;

// The small formatting bar floating above the board's text box: family, size, bold,
// italic and underline, each applying to the whole text of the box.
class ToolBar : public QWidget
{
    Q_OBJECT
public:
    enum : int { StandardSizeCount = 18, BarWidth = 370, BarHeight = 30 };

    // initialSize: the point size of the edited text item's font; a size outside the
    // standard list is appended and selected.
    explicit ToolBar(QWidget *parent = nullptr, int initialSize = 36);

    // The size an index of the size box stands for; the box's own text for any index
    // outside the standard list.
    int sizeForIndex(int index) const;
    // Selects the standard entry of a size and answers its index; a size without an
    // entry leaves the selection as it is and answers the number of entries.
    int selectSize(int size);
    // Shows a font without emitting anything. The size box follows only while the
    // board is editing text (editing).
    void syncFont(const QFont &font, bool editing);

    QComboBox *sizeBox() const { return m_sizeBox; }
    QFontComboBox *familyBox() const { return m_familyBox; }
    QPushButton *boldButton() const { return m_bold; }
    QPushButton *italicButton() const { return m_italic; }
    QPushButton *underlineButton() const { return m_underline; }
    int initialSize() const { return m_initialSize; }

signals:
    void FontChange(const QString &family);
    void SizeChange(qreal pointSize);
    void BoldChange(int weight);
    void ItalicChange(bool italic);
    void UnderChange(bool underline);

public slots:
    void SetSizeChange(const QString &text);
    void SetBoldChange(bool bold);

private:
    QPushButton *makeStyleButton(const QString &icon);

    QComboBox *m_sizeBox;
    int m_initialSize;
    QFontComboBox *m_familyBox;
    QPushButton *m_bold;
    QPushButton *m_italic;
    QPushButton *m_underline;
};

// The standard sizes of the size box, in list order.
const int *standardFontSizes();

#endif
