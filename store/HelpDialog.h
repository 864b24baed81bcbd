#ifndef HELPDIALOG_H
#define HELPDIALOG_H

#include "recording/WindowDrag.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

// The synchronisation window's help for one tab ("app" or "res"): a frameless card
// with the explanation and a close button; its closing tells the owner the kind.
class HelpDialog : public QDialog
{
    Q_OBJECT
public:
    HelpDialog(QObject *owner, const QString &kind);

    QString kind() const { return m_kind; }
    QLabel *textLabel() const { return m_textLabel; }
    QPushButton *closeButton() const { return m_closeBtn; }
    // The explanation for a kind, translated; empty for any other kind.
    static QString helpText(const QString &kind);

signals:
    void sigCloseHelpDialog(QString kind);

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<QObject> m_owner;
    QString m_kind;
    QLabel *m_textLabel = nullptr;
    QPushButton *m_closeBtn = nullptr;
    WindowDrag m_drag;
};

#endif
