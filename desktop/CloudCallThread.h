#ifndef CLOUDCALLTHREAD_H
#define CLOUDCALLTHREAD_H

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

// Runs one blocking web-service call on a thread of its own and hands its result to
// `done` on the thread of `context`. When `context` is gone by then the result goes
// nowhere; the thread deletes itself once the call has returned, never waited for.
template <typename Result>
void runCloudCall(QObject *context, std::function<Result()> call, std::function<void(const Result &)> done)
{
    auto result = std::make_shared<Result>();
    QThread *worker = QThread::create([call, result] { *result = call(); });
    worker->setObjectName(QStringLiteral("CloudCall"));
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(worker, &QThread::finished, context, [done, result] { done(*result); });
    worker->start();
}

#endif
