/*
 * Keeps one editor per user. Claim takes a non-blocking exclusive flock on a lock file in the
 * private runtime folder. The holder then listens on a local socket beside it, and a later process
 * that finds the lock taken connects there and sends the come-forward line instead. Both paths are
 * built from the folder and the name's stem, so every process must pass the same name.
 * BringApplicationForward is a callback Claim can be given.
 */
#include "SingleInstance.h"

#include <sys/file.h>

#include <cctype>

#include <QApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ui/Window.h"

namespace kettleby {
namespace {

constexpr char kComeForward[] = "come forward\n";

// "Sortie Editor" -> "veltraco-sortie-editor"
std::string Stem(const std::string& name)
{
    // Each byte that is not a letter or digit becomes '-', so "A/B" gives "veltraco-a-b".
    std::string stem = "veltraco-";
    for (char c : name)
        stem += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '-';
    return stem;
}

} // namespace

SingleInstance::SingleInstance(const std::string& name)
    : m_folder(platform::PrivateRuntimeFolder().value_or(std::string())), m_stem(Stem(name))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    // m_lock goes last and releases the lock.
}

std::string SingleInstance::LockPath() const
{
    return platform::JoinPath(m_folder, m_stem + ".lock");
}

std::string SingleInstance::SocketPath() const
{
    return platform::JoinPath(m_folder, m_stem + ".socket");
}

bool SingleInstance::Claim(std::function<void()> bringForward, int timeoutMs)
{
    // Without a private runtime folder the editor runs unguarded.
    if (m_folder.empty())
        return true;
    platform::FileDescriptor lock = platform::OpenLockFile(LockPath());
    // LOCK_NB makes a held lock fail at once instead of blocking; a null lock skips this test and
    // falls through.
    if (lock && ::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        AskFirstToComeForward(timeoutMs);
        return false;
    }
    // Without a lock file (no writable runtime folder, something else in its place) the editor
    // runs unguarded.
    m_lock = std::move(lock);
    m_server = std::make_unique<QLocalServer>();
    // Only reached with the lock held, so no live first process can own the socket file being
    // removed.
    QLocalServer::removeServer(QString::fromStdString(SocketPath())); // left by a process that died
    // Only this user may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this, bringForward] {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, bringForward] {
                // A peer is disconnected after its first read, whether or not the line was in it.
                if (peer->readAll().contains("come forward") && bringForward)
                    bringForward();
                peer->disconnectFromServer();
            });
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    m_server->listen(QString::fromStdString(SocketPath()));
    return true;
}

bool SingleInstance::AskFirstToComeForward(int timeoutMs) const
{
    // The first process may still be starting: try until it listens or the time is up.
    QElapsedTimer clock;
    clock.start();
    // The do-while makes at least one attempt even when timeoutMs is zero; each round waits up to
    // 200 ms to connect, then 50 ms.
    do {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(SocketPath()));
        if (socket.waitForConnected(200)) {
            socket.write(kComeForward);
            bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(50);
    } while (clock.elapsed() < timeoutMs);
    return false;
}

void BringApplicationForward()
{
    QWidget* main = platform::ui::MainWindow() ? platform::ui::MainWindow()->Widget() : nullptr;
    if (main && main->isMinimized())
        main->showNormal();
    // A running modal dialog takes the input, so it is raised rather than the main window.
    QWidget* top = QApplication::activeModalWidget();
    if (!top)
        top = main;
    if (!top)
        return;
    top->raise();
    top->activateWindow();
}

} // namespace kettleby
