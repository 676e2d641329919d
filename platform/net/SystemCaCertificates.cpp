#include "platform/net/SystemCaCertificates.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThreadPool>
#include <vector>

namespace qb {

namespace {

struct Waiter {
    QPointer<QObject> context;
    std::function<void(const QList<QSslCertificate> &)> ready;
};

// Lives as long as the process: the worker may still be reading while statics are destroyed.
struct Store {
    QMutex mutex;
    bool started = false;
    bool loaded = false;
    QList<QSslCertificate> certificates;
    std::vector<Waiter> waiters; // touched on the main thread only
};

Store &store()
{
    static Store *s = new Store;
    return *s;
}

// On the main thread, once the list is there.
void deliver()
{
    Store &s = store();
    QList<QSslCertificate> certificates;
    {
        const QMutexLocker lock(&s.mutex);
        certificates = s.certificates;
    }
    const std::vector<Waiter> waiters = std::exchange(s.waiters, {});
    for (const Waiter &waiter : waiters)
        if (waiter.context)
            waiter.ready(certificates);
}

} // namespace

void withSystemCaCertificates(QObject *context, std::function<void(const QList<QSslCertificate> &)> ready)
{
    Store &s = store();
    s.waiters.push_back({context, std::move(ready)});
    QMutexLocker lock(&s.mutex);
    if (s.loaded) {
        lock.unlock();
        QMetaObject::invokeMethod(QCoreApplication::instance(), &deliver, Qt::QueuedConnection);
        return;
    }
    if (std::exchange(s.started, true))
        return;
    lock.unlock();
    QSslSocket::supportsSsl(); // the TLS backend is set up here, not on the worker
    QThreadPool::globalInstance()->start([] {
        const QList<QSslCertificate> certificates = QSslConfiguration::systemCaCertificates();
        Store &s = store();
        {
            const QMutexLocker lock(&s.mutex);
            s.certificates = certificates;
            s.loaded = true;
        }
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &deliver, Qt::QueuedConnection);
    });
}

} // namespace qb
