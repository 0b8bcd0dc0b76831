// LeakSanitizer suppressions built into the plug-in's test programs, so that they pass when run
// by hand as well as under CTest.
//  - fontconfig keeps its configuration and the patterns cairo asks it for in caches that live
//    to the end of the process; LeakSanitizer cannot see their pointers.
//  - pixman builds its table of implementations when it is loaded and never frees it; once the
//    plug-in is unloaded and takes pixman (through cairo) with it, nothing points at the table.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libpixman-1.so\n";
}
