#ifndef BOARDTEXTDOCUMENT_H
#define BOARDTEXTDOCUMENT_H

#include <QTextDocument>
#include <QUrl>
#include <QVariant>

// A text document that lays out board text. Its HTML comes from board files, so it reads
// no outside resource: only pictures inside the board's tmp/ folder and the program's own
// resources. Anything else (another file, a device, an address) shows nothing.
class BoardTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit BoardTextDocument(QObject *parent = nullptr);
    explicit BoardTextDocument(const QString &html, QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// The resource a board text may show for that name: the bytes of a picture in the board's
// tmp/ folder (under workDir) or of a program resource, else nothing.
QVariant boardTextResource(int type, const QUrl &name, const QString &workDir);

// The HTML of a plain text, its lines kept and nothing in it read as markup.
QString plainTextAsHtml(const QString &text);

#endif
