#ifndef CANDIDATEWID_H
#define CANDIDATEWID_H

#include <QString>
#include <QWidget>

#include <array>

class QPushButton;

// The bar of up to four other readings of a handwritten character; a click puts the
// chosen one in place of the character.
class CandidateWid : public QWidget
{
    Q_OBJECT
public:
    explicit CandidateWid(QWidget *parent = nullptr);

    // One button a character of the text, at most four; answers how many.
    int setCandidates(const QString &text);
    void showButtons(int count);
    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }
    QPushButton *button(int k) const { return m_buttons[size_t(k)]; }

signals:
    void changeShowWidResultStr(int index, QString text);

public slots:
    void mCandidateIndexSlot0();
    void mCandidateIndexSlot1();
    void mCandidateIndexSlot2();
    void mCandidateIndexSlot3();

private:
    void choose(int k);

    std::array<QPushButton *, 4> m_buttons{};
    int m_index = -1;
};

#endif
