#pragma once
// One editor per user: the first process holds a lock file and listens on a local socket; a later
// start finds the lock taken, asks the first one through the socket to come forward, and ends.
// Both live in the user's private runtime folder (platform/Paths.h); without one the editor runs
// unguarded.
#include <functional>
#include <memory>
#include <string>

#include "platform/FileDescriptor.h"

class QLocalServer;

namespace kettleby {

class SingleInstance {
public:
    // name: what the lock and the socket are called after ("Sortie Editor").
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process is the first: it keeps the lock and calls bringForward whenever a
    // later start asks. False when another process holds the lock; that one has been asked to
    // come forward (waiting up to timeoutMs for it to listen).
    bool Claim(std::function<void()> bringForward, int timeoutMs = 3000);

    std::string LockPath() const;
    std::string SocketPath() const;

private:
    bool AskFirstToComeForward(int timeoutMs) const;

    std::string m_folder;
    std::string m_stem;
    platform::FileDescriptor m_lock; // held open while this process is the first
    std::unique_ptr<QLocalServer> m_server;
};

// Raises the program's topmost window: the modal dialog that runs, else the main window,
// restoring it first when it is minimised.
void BringApplicationForward();

} // namespace kettleby
