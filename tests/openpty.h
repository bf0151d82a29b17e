#ifndef ABGAME_TESTS_OPENPTY_H
#define ABGAME_TESTS_OPENPTY_H

// openpty, from <pty.h> on Linux, <util.h> on macOS, NetBSD and OpenBSD, and
// <libutil.h> on FreeBSD.
#include <sys/types.h>
#if __has_include(<pty.h>)
#include <pty.h>
#elif __has_include(<util.h>)
#include <util.h>
#else
#include <libutil.h>
#endif

#endif
