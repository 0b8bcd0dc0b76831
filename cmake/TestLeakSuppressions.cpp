// LeakSanitizer suppressions built into every test program (and into the helper programs that
// tests start), so that they hold when a program is run by hand as well as under CTest. Each
// names a system library that keeps memory to the end of the process where LeakSanitizer cannot
// see its pointers:
//  - libdbus-1: the toolkit's X11 platform uses it to look for the session bus (accessibility,
//    input methods); the library keeps what it allocated for that to the end of the process.
//  - fontconfig keeps its configuration and the patterns cairo asks it for in caches.
//  - pixman builds its table of implementations when it is loaded and never frees it; once a
//    plug-in is unloaded and takes pixman (through cairo) with it, nothing points at the table.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           "leak:libpixman-1.so\n";
}

// The leak check at a program's end follows the thread-local blocks of libraries loaded at run
// time. The sanitizer guesses where such a block begins, and for a block that lies 16 bytes past
// a page boundary it guesses wrong and crashes the check ("Tracer caught signal 11"); where that
// happens depends only on how memory is laid out. Those blocks are not followed.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
