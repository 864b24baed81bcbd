#ifndef CHARACTER_H
#define CHARACTER_H

#include <QString>
#include <QStringList>
#include <QWidget>

// The stroke-order picker: the characters of a text, each once, to play their strokes.
// Only its list is here so far; the playback comes with the teaching tools.
class Character : public QWidget
{
    Q_OBJECT
public:
    Character(const QString &text, QWidget *parent = nullptr);

    // The characters of the text in order of first appearance, spaces and line ends left
    // out. Does not show the picker.
    void setSource(const QString &text);
    QStringList characters() const { return m_characters; }

private:
    QStringList m_characters;
};

#endif
