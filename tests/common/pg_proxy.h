#pragma once
// A way to the test server that a test can cut: a TCP port of 127.0.0.1 whose connections are
// passed on to the server's Unix socket, run in a thread of its own (libpq connects while the
// test's own event loop waits). Cutting it ends every connection through it, as a restart of
// the server or a cut cable does; taking it down refuses new ones until it is brought up again.
#include <QLocalSocket>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>
#include <vector>

namespace tavtest {

class PgProxy {
public:
    // `socketPath`: the server's socket, <folder>/.s.PGSQL.<port>.
    explicit PgProxy(QString socketPath) : path_(std::move(socketPath)) {
        thread_.start();
        worker_ = new Worker(path_);
        worker_->moveToThread(&thread_);
        QMetaObject::invokeMethod(worker_, [w = worker_] { w->up(0); }, Qt::BlockingQueuedConnection);
        port_ = worker_->port;
    }
    ~PgProxy() {
        down();
        thread_.quit();
        thread_.wait();
        delete worker_;   // its thread has ended
    }
    quint16 port() const { return port_; }
    // Every connection through it ends now.
    void cut() {
        QMetaObject::invokeMethod(worker_, [w = worker_] { w->cut(); }, Qt::BlockingQueuedConnection);
    }
    // No connection is taken until it is up again, on the same port.
    void down() {
        QMetaObject::invokeMethod(worker_, [w = worker_] {
            w->server.close();
            w->cut();
        }, Qt::BlockingQueuedConnection);
    }
    void up() {
        QMetaObject::invokeMethod(worker_, [w = worker_, p = port_] { w->up(p); }, Qt::BlockingQueuedConnection);
    }

private:
    struct Worker : QObject {
        explicit Worker(QString p) : path(std::move(p)) {
            QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
                while (QTcpSocket* client = server.nextPendingConnection()) pass(client);
            });
        }
        void up(quint16 p) {
            server.listen(QHostAddress::LocalHost, p);
            port = server.serverPort();
        }
        void pass(QTcpSocket* client) {
            auto* local = new QLocalSocket(this);
            client->setParent(this);
            pairs.push_back({client, local});
            QObject::connect(client, &QTcpSocket::readyRead, local, [client, local] { local->write(client->readAll()); });
            QObject::connect(local, &QLocalSocket::readyRead, client, [client, local] { client->write(local->readAll()); });
            QObject::connect(client, &QTcpSocket::disconnected, local, [local] { local->disconnectFromServer(); });
            QObject::connect(local, &QLocalSocket::disconnected, client, [client] { client->disconnectFromHost(); });
            local->connectToServer(path);
            if (!local->waitForConnected(5000)) client->abort();
            else if (client->bytesAvailable()) local->write(client->readAll());
        }
        void cut() {
            for (auto& [client, local] : pairs) {
                if (client) client->abort();
                if (local) local->abort();
            }
            pairs.clear();
        }
        QString path;
        QTcpServer server{this};   // moves to the worker's thread with it
        quint16 port = 0;
        std::vector<std::pair<QPointer<QTcpSocket>, QPointer<QLocalSocket>>> pairs;
    };
    QString path_;
    QThread thread_;
    Worker* worker_ = nullptr;
    quint16 port_ = 0;
};

}  // namespace tavtest
