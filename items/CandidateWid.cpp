/*
 * Shows up to four single-character buttons and reports a click as the chosen text together with
 * the index last given to setIndex. A caller fills the buttons with setCandidates and passes the
 * count it returns to showButtons, since filling changes no button's visibility.
 */
#include "items/CandidateWid.h"

#include <QPushButton>

CandidateWid::CandidateWid(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("CandidateWid"));
    setFixedSize(140, 35);
    // clicked does not say which button was pressed, so each button gets a slot of its own that
    // passes its number to choose.
    void (CandidateWid::*chosen[4])() = {&CandidateWid::mCandidateIndexSlot0,
                                        &CandidateWid::mCandidateIndexSlot1,
                                        &CandidateWid::mCandidateIndexSlot2,
                                        &CandidateWid::mCandidateIndexSlot3};
    for (int k = 0; k < 4; ++k) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("candidate%1").arg(k));
        b->setGeometry(5 + 30 * k, 5, 30, 30);
        connect(b, &QPushButton::clicked, this, chosen[k]);
        m_buttons[size_t(k)] = b;
    }
}

int CandidateWid::setCandidates(const QString &text)
{
    const int n = qMin(text.size(), 4);
    for (int k = 0; k < n; ++k)
        m_buttons[size_t(k)]->setText(text.mid(k, 1));
    // Buttons past this count keep their earlier text; empty text gives 0 and changes none.
    return n;
}

void CandidateWid::showButtons(int count)
{
    for (int k = 0; k < 4; ++k)
        m_buttons[size_t(k)]->setVisible(k < count);
}

void CandidateWid::choose(int k)
{
    // The text is read from the button itself, so the signal carries exactly what the user saw.
    emit changeShowWidResultStr(m_index, m_buttons[size_t(k)]->text());
}

void CandidateWid::mCandidateIndexSlot0()
{
    choose(0);
}

void CandidateWid::mCandidateIndexSlot1()
{
    choose(1);
}

void CandidateWid::mCandidateIndexSlot2()
{
    choose(2);
}

void CandidateWid::mCandidateIndexSlot3()
{
    choose(3);
}
