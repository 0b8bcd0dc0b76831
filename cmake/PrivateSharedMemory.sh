#!/bin/sh
# Runs a command on a /dev/shm of its own where the rights allow it, else as it is: the same as
# platform/system/testing/PrivateSharedMemory.cpp does for the test programs, for tests that
# run other programs (which open the user's fixed named mutexes).
if unshare --mount --propagation private true 2>/dev/null; then
  exec unshare --mount --propagation private sh -c \
    'mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs /dev/shm 2>/dev/null; exec "$@"' sh "$@"
fi
exec "$@"
