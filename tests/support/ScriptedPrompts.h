#ifndef SCRIPTEDPROMPTS_H
#define SCRIPTEDPROMPTS_H

#include "platform/PromptService.h"

#include <QList>
#include <QVariant>

// Answers every prompt by script while it lives and remembers what was asked.
// Answers are taken in order; when they run out, prompts get an empty answer.
class ScriptedPrompts
{
public:
    ScriptedPrompts();
    ~ScriptedPrompts();

    void queue(const QVariant &answer) { m_answers << answer; }
    const QList<PromptRequest> &asked() const { return m_asked; }

private:
    QList<QVariant> m_answers;
    QList<PromptRequest> m_asked;
};

#endif
