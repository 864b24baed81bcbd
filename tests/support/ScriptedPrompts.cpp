/*
 * Installs a prompt responder that records each request and takes the next queued answer;
 * destruction removes it.
 */
#include "tests/support/ScriptedPrompts.h"

ScriptedPrompts::ScriptedPrompts()
{
    PromptService::setResponder([this](const PromptRequest &request) {
        m_asked << request;
        return m_answers.isEmpty() ? QVariant() : m_answers.takeFirst();
    });
}

ScriptedPrompts::~ScriptedPrompts()
{
    PromptService::setResponder(nullptr);
}
