/*
 * Turns requests for the player's scheme into file replies: PlayerFiles::resolve chooses the file,
 * and the job gets either an open file with its type or an error.
 */
#include "flashplay/PlayerSchemeHandler.h"

#include "flashplay/PlayerFiles.h"

#include <QDebug>
#include <QFile>
#include <QWebEngineUrlRequestJob>

// Keeps a reference, so the PlayerFiles object must outlive this handler.
PlayerSchemeHandler::PlayerSchemeHandler(const PlayerFiles &files, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), m_files(files)
{
}

void PlayerSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const PlayerFiles::Answer answer = m_files.resolve(job->requestUrl());
    if (!answer.found) {
        qInfo().noquote() << "flash player: refused" << job->requestUrl().toString();
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *file = new QFile(answer.file, job);   // the job owns it and closes it
    if (!file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The file must stay open after this returns, since the job reads from it later.
    job->reply(answer.mimeType, file);
}
