#!/bin/sh
# Runs a command with a fresh private runtime folder ($XDG_RUNTIME_DIR) of its own, removed
# afterwards: the same as platform/system/testing/PrivateRuntimeFolder.cpp does for the test
# programs, for tests that run other programs (which open the user's fixed named mutexes).
folder=$(mktemp -d "${TMPDIR:-/tmp}/veltraco-runtime-XXXXXX") || exit 1
XDG_RUNTIME_DIR=$folder "$@"
status=$?
rm -rf "$folder"
exit $status
