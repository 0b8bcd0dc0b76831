/*
 * Tests loading shared libraries through platform/Module.h. Most tests use the probe libraries
 * built beside the test, often copied into a temporary folder, and check four things: DLL-style
 * names map to shared-library file names, exports resolve while hidden symbols do not, libraries
 * are freed or pinned, and each failure leaves LastModuleError naming the file and the reason.
 * Several tests place files the loader must refuse: files that are not regular, libraries another
 * user could have placed, truncated or foreign ELF files, and a name swapped with a FIFO during
 * loads. ModulePathOf also serves as a probe of whether the library holding an address is still
 * mapped.
 */
#include "platform/Module.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/OtherUser.h"
#include "platform/testing/TempFolder.h"

namespace {

TEST(SharedLibraryFileName, MapsDllNames)
{
    // The cases expect a trailing .dll, in any letter case, to become a lib prefix and a .so
    // suffix. A name already in lib…so form is kept, even with a version after .so. A name whose
    // .so is not in that form, as in Odd.so.x, gains lib and a second .so. Folder parts are kept,
    // with backslashes turned into slashes.
    struct Case { const char* dll; const char* file; } cases[] = {
        {"Gazetta.dll", "libGazetta.so"},
        {"Leafcast.DLL", "libLeafcast.so"},
        {"Plain", "libPlain.so"},
        {"libDone.so", "libDone.so"},
        {"libVersioned.so.1.2", "libVersioned.so.1.2"},
        {"Version.1", "libVersion.1.so"},
        {"Odd.so.x", "libOdd.so.x.so"},
        {"plugins/Leafcast.dll", "plugins/libLeafcast.so"},
        {"plugins\\Leafcast.dll", "plugins/libLeafcast.so"},
    };
    // Streaming the DLL name into the expectation names the failing case in the output.
    for (const auto& c : cases)
        EXPECT_EQ(platform::SharedLibraryFileName(c.dll), c.file) << c.dll;
}

TEST(Module, LoadsByDllNameFromExecutableFolderAndFindsExports)
{
    // A bare DLL name has no folder, so this load depends on the lookup in the executable's
    // folder, where the probe is built.
    platform::ModuleHandle module = platform::LoadModule("ModuleProbe.dll");
    ASSERT_NE(module, nullptr) << platform::LastModuleError();
    auto answer = platform::FindExportAs<int (*)()>(module, "ModuleProbeAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // ModuleProbeHidden lacks PLATFORM_EXPORT, so it must not resolve. The failed lookup must
    // still leave a message, which the next line checks.
    EXPECT_EQ(platform::FindExport(module, "ModuleProbeHidden"), nullptr) << "hidden symbols stay hidden";
    EXPECT_FALSE(platform::LastModuleError().empty());
    // ModulePathOf maps a code address back to its library's file, which shows that the DLL name
    // resolved to libModuleProbe.so.
    EXPECT_NE(platform::ModulePathOf(reinterpret_cast<void*>(answer)).find("libModuleProbe.so"), std::string::npos);
    EXPECT_TRUE(platform::FreeModule(module));
}

TEST(Module, APinnedLibraryStaysLoadedWhenFreed)
{
    platform::ModuleHandle module = platform::LoadModule("ModuleProbe.dll");
    ASSERT_NE(module, nullptr) << platform::LastModuleError();
    auto answer = platform::FindExportAs<int (*)()>(module, "ModuleProbeAnswer");
    ASSERT_NE(answer, nullptr);
    // Pinning keeps the library mapped past the matching FreeModule, so the pointer below can
    // still be called; ModulePathOf finding a path shows the mapping survived.
    EXPECT_TRUE(platform::PinModuleOf(reinterpret_cast<const void*>(answer)));
    EXPECT_TRUE(platform::FreeModule(module));
    ASSERT_FALSE(platform::ModulePathOf(reinterpret_cast<const void*>(answer)).empty()) << "unloaded";
    EXPECT_EQ(answer(), 42);

    int onTheStack = 0;
    // A stack address lies in no library, so there is nothing to pin and PinModuleOf reports
    // false.
    EXPECT_FALSE(platform::PinModuleOf(&onTheStack));
}

TEST(Module, ReportsFailures)
{
    EXPECT_EQ(platform::LoadModule("NoSuchLibrary.dll"), nullptr);
    EXPECT_NE(platform::LastModuleError().find("NoSuchLibrary"), std::string::npos);
    // Null handles are refused without a crash: FindExport gives null and FreeModule gives false.
    EXPECT_EQ(platform::FindExport(nullptr, "x"), nullptr);
    EXPECT_FALSE(platform::FreeModule(nullptr));
}

TEST(Module, LoadsNothingButARegularFile)
{
    platform::testing::TempFolder folder;
    const std::string path = folder.File("libHostile.so");
    // ForEachNotRegularFile puts each kind of non-regular file at the path in turn and runs the
    // check with its description. Each must be refused with an error that names the path.
    platform::testing::ForEachNotRegularFile(path, [&](const char* what) {
        EXPECT_EQ(platform::LoadModule(path), nullptr) << what;
        EXPECT_NE(platform::LastModuleError().find("libHostile.so"), std::string::npos) << what;
    });
}

// Who could have put the library there decides whether it may run: a table of the library's
// owner and mode and its folder's owner and mode. Each case runs in a child as the user nobody,
// so that the user, root and another user are three; the library marks its start, and no mark
// may appear where the load is refused.
TEST(Module, LoadsOnlyCodeThatNoOtherUserCouldHavePlaced)
{
    if (!platform::testing::CanRunAsOtherUser())
        GTEST_SKIP() << "needs root, to run as another user";
    // Self is the user the child runs as, so the three owners differ. The chown calls below give
    // each file and folder the same number as both user and group.
    enum Owner : uid_t { Root = 0, Self = platform::testing::kOtherUser, Another = 1 };
    // The table expects these rules. The library must belong to the loading user or to root. Its
    // mode must not let others write (0757 and 0777 do; 0775 lets only the group write). Its
    // folder may belong to anyone, but must not be writable by others unless the sticky bit is
    // set, as in 01777.
    struct Case {
        const char* what;
        Owner owner;
        mode_t mode;
        Owner folderOwner;
        mode_t folderMode;
        // The refusal is the exact text LastModuleError must hold after "path: ".
        const char* refusal; // none: the library loads
    } cases[] = {
        {"own library in own folder", Self, 0755, Self, 0755, nullptr},
        {"root's library in root's folder", Root, 0755, Root, 0755, nullptr},
        {"own library that its group can write", Self, 0775, Self, 0775, nullptr},
        {"own library in another user's folder", Self, 0755, Another, 0755, nullptr},
        {"own library in a sticky folder others can write", Self, 0644, Root, 01777, nullptr},
        {"root's library in a sticky folder others can write", Root, 0755, Another, 01777, nullptr},
        {"another user's library in own folder", Another, 0755, Self, 0755, "owned by another user"},
        {"another user's library in a sticky folder", Another, 0755, Root, 01777, "owned by another user"},
        {"own library others can write", Self, 0757, Self, 0755, "writable by others"},
        {"root's library others can write", Root, 0777, Root, 0755, "writable by others"},
        {"own library in a folder others can write", Self, 0755, Self, 0777, "in a folder others can write"},
        {"root's library in root's folder others can write", Root, 0755, Root, 0777, "in a folder others can write"},
    };
    platform::testing::TempFolder folder;
    const std::string marks = folder.File("marks");
    // The chmod that follows opens the marks folder to everyone, so the child, running as another
    // user, can create its mark there.
    std::filesystem::create_directory(marks);
    ::chmod(marks.c_str(), 0777);
    int number = 0;
    for (const Case& c : cases) {
        const std::string caseFolder = folder.File("case" + std::to_string(number++));
        const std::string library = caseFolder + "/libPlaced.so";
        // Owners and modes differ per case, so each case gets its own folder and its own copy of
        // the probe.
        std::filesystem::create_directory(caseFolder);
        std::filesystem::copy_file(platform::ExecutableDirectory() + "/libModuleProbe.so", library);
        ASSERT_EQ(::chown(library.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(library.c_str(), c.mode), 0);
        ASSERT_EQ(::chown(caseFolder.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(caseFolder.c_str(), c.folderMode), 0);
        // The number has already been incremented, so marks are named 1 to 12 while folders run
        // case0 to case11. A fresh mark per case keeps an earlier case's mark from counting, and
        // the environment is set before the child starts so that the child inherits it.
        const std::string mark = marks + "/" + std::to_string(number);
        ::setenv("MODULE_PROBE_MARK", mark.c_str(), 1);
        // InChild's result is the lambda's boolean. Only this boolean returns to the parent, so
        // the details of a failure are printed in the child.
        const bool asExpected = platform::testing::InChild(true, [&] {
            const platform::ModuleHandle module = platform::LoadModule(library);
            const std::string error = platform::LastModuleError();
            // The mark exists only if the probe's constructor ran, that is, only if the loader
            // actually mapped and started the library.
            const bool ran = ::access(mark.c_str(), F_OK) == 0;
            // A refusal needs all three: no handle, no constructor run, and the exact message. A
            // load needs a handle, a run, and a resolvable export.
            const bool ok = c.refusal ? !module && !ran && error == library + ": " + c.refusal
                                      : module && ran && platform::FindExport(module, "ModuleProbeAnswer");
            if (!ok)
                std::fprintf(stderr, "%s: loaded %d, ran %d, error \"%s\"\n", c.what, module != nullptr, ran, error.c_str());
            return ok;
        });
        ::unsetenv("MODULE_PROBE_MARK");
        EXPECT_TRUE(asExpected) << c.what;
    }
}

// The library file as the loader would map it: a copy cut short or changed in its header is
// refused with the reason, before the loader touches it (a cut one would end the process with
// SIGBUS); the whole copy loads.
TEST(Module, LoadsOnlyAWholeLibraryForThisMachine)
{
    platform::testing::TempFolder folder;
    const std::string whole = platform::testing::ReadBytes(platform::ExecutableDirectory() + "/libModuleProbe.so");
    // The header is copied out with memcpy rather than cast in place, because the string's bytes
    // carry no alignment for ELF structures.
    ElfW(Ehdr) header;
    ASSERT_GE(whole.size(), sizeof header);
    std::memcpy(&header, whole.data(), sizeof header);
    std::size_t segmentEnd = 0, segmentStart = 0; // the file part of the last loadable segment
    // The loop keeps the file range of the last PT_LOAD segment that has file bytes. Each program
    // header is read from e_phoff plus its index times the header size.
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        std::memcpy(&segment, whole.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        if (segment.p_type == PT_LOAD && segment.p_filesz > 0) {
            segmentStart = segment.p_offset;
            segmentEnd = segment.p_offset + segment.p_filesz;
        }
    }
    // A range wider than two bytes puts the midpoint cut below strictly inside the segment.
    ASSERT_GT(segmentEnd, segmentStart + 2);
    // Returns a copy of the whole file with size bytes at offset overwritten, leaving the length
    // unchanged.
    const auto changed = [&](std::size_t offset, const void* bytes, std::size_t size) {
        std::string copy = whole;
        copy.replace(offset, size, static_cast<const char*>(bytes), size);
        return copy;
    };
    // The class and machine chosen here always differ from the file's own: a 64-bit file gets the
    // 32-bit class, and an x86-64 file gets AArch64.
    const unsigned char otherClass = header.e_ident[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
    const ElfW(Half) otherMachine = header.e_machine == EM_X86_64 ? EM_AARCH64 : EM_X86_64;

    // A cut at 20 bytes lands past the 16 identification bytes but inside either ELF header size.
    // The program-header cut stops 10 bytes into the second program header.
    struct Case {
        const char* what;
        std::string bytes;
        const char* refusal;
    } cases[] = {
        {"an empty file", "", "not an ELF library"},
        {"a text file", "libModuleProbe.so\n", "not an ELF library"},
        {"cut inside the ELF header", whole.substr(0, 20), "cut short inside its ELF header"},
        {"cut inside the program headers", whole.substr(0, header.e_phoff + sizeof(ElfW(Phdr)) + 10),
         "cut short inside its program headers"},
        {"cut at 3000 bytes", whole.substr(0, 3000), "cut short inside a loadable segment"},
        {"cut inside the last loadable segment", whole.substr(0, (segmentStart + segmentEnd) / 2),
         "cut short inside a loadable segment"},
        {"an ELF file of another class", changed(EI_CLASS, &otherClass, 1), "an ELF library of another class"},
        {"an ELF file for another machine", changed(offsetof(ElfW(Ehdr), e_machine), &otherMachine, sizeof otherMachine),
         "an ELF library for another machine"},
    };
    int number = 0;
    for (const Case& c : cases) {
        // Each case gets a file of its own. The error must be exactly the path, ": ", and the
        // reason.
        const std::string library = folder.File("libCut" + std::to_string(number++) + ".so");
        platform::testing::WriteBytes(library, c.bytes);
        EXPECT_EQ(platform::LoadModule(library), nullptr) << c.what;
        EXPECT_EQ(platform::LastModuleError(), library + ": " + c.refusal) << c.what;
    }
    // The unchanged copy at a new path must load, which shows that the checks refuse only damaged
    // or foreign files.
    const std::string library = folder.File("libWhole.so");
    platform::testing::WriteBytes(library, whole);
    const platform::ModuleHandle module = platform::LoadModule(library);
    ASSERT_NE(module, nullptr) << platform::LastModuleError();
    const auto answer = platform::FindExportAs<int (*)()>(module, "ModuleProbeAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_TRUE(platform::FreeModule(module));
}

// Someone swaps the library's name with a FIFO's while it is loaded again and again: the loader
// gets the file that was checked, never the FIFO, which would make it wait for ever.
TEST(Module, LoadsTheFileItCheckedWhileTheNameIsSwapped)
{
    platform::testing::TempFolder folder;
    const std::string library = folder.File("libSwapped.so"), fifo = folder.File("fifo");
    std::filesystem::copy_file(platform::ExecutableDirectory() + "/libModuleProbe.so", library);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<long> swaps{0};
    // The swapper exchanges the two names as fast as it can until it is asked to stop or renameat2
    // fails. On a file system without RENAME_EXCHANGE it stops at once with no swaps.
    std::jthread swapper([&](std::stop_token stop) {
        while (!stop.stop_requested() &&
               ::renameat2(AT_FDCWD, library.c_str(), AT_FDCWD, fifo.c_str(), RENAME_EXCHANGE) == 0)
            swaps.fetch_add(1);
    });
    int loaded = 0;
    {
        platform::testing::ReadAlarm alarm("libraries loaded while their name is swapped with a FIFO's", 30);
        for (int attempt = 0; attempt < 300; ++attempt) {
            // A refused load is allowed, since the name may hold the FIFO when it is checked. Only
            // loads that succeed are checked further.
            platform::ModuleHandle module = platform::LoadModule(library);
            if (!module)
                continue;
            const auto answer = platform::FindExportAs<int (*)()>(module, "ModuleProbeAnswer");
            ASSERT_NE(answer, nullptr);
            EXPECT_EQ(answer(), 42);
            // The path recorded for the library must not lie under /proc.
            EXPECT_EQ(platform::ModulePathOf(reinterpret_cast<const void*>(answer)).find("/proc/"), std::string::npos);
            EXPECT_TRUE(platform::FreeModule(module));
            ++loaded;
        }
    }
    swapper.request_stop();
    swapper.join();
    // With no swap at all the test proved nothing, so it is skipped rather than passed.
    if (swaps.load() == 0)
        GTEST_SKIP() << "the file system cannot exchange names";
    EXPECT_GT(loaded, 0);
}

// A library that stays loaded keeps the name it was loaded by: another library loaded by path
// afterwards is that other library.
TEST(Module, ALibraryLoadedAfterAPinnedOneIsItself)
{
    platform::testing::TempFolder folder;
    const std::string pinned = folder.File("libPinned.so"), other = folder.File("libOther.so");
    std::filesystem::copy_file(platform::ExecutableDirectory() + "/libModuleProbe.so", pinned);
    std::filesystem::copy_file(platform::ExecutableDirectory() + "/libModuleOwnerProbe.so", other);
    // Order matters: the pinned library stays mapped, and the second load must not be taken for
    // it.
    for (const std::string& path : {pinned, other}) {
        platform::ModuleHandle module = platform::LoadModule(path);
        ASSERT_NE(module, nullptr) << platform::LastModuleError();
        const void* answer = platform::FindExport(module, "ModuleProbeAnswer");
        ASSERT_NE(answer, nullptr);
        // Both libraries export ModuleProbeAnswer. For the second path the address must map to the
        // second file, not to the pinned one.
        EXPECT_EQ(platform::ModulePathOf(answer), path);
        if (path == pinned) {
            EXPECT_TRUE(platform::PinModuleOf(answer));
        }
        EXPECT_TRUE(platform::FreeModule(module));
    }
}

// Whether the library that holds the address is loaded.
bool Loaded(const void* address)
{
    return !platform::ModulePathOf(address).empty();
}

// This relies on no other load of ModuleOwnerProbe being held in the process; otherwise the
// library would stay mapped after its owners are gone.
TEST(LoadedModule, FreesEachLoadWithItsOwner)
{
    const void* answer = nullptr;
    {
        platform::LoadedModule first("ModuleOwnerProbe.dll");
        ASSERT_TRUE(first) << platform::LastModuleError();
        const auto function = first.Find<int (*)()>("ModuleProbeAnswer");
        ASSERT_NE(function, nullptr);
        EXPECT_EQ(function(), 42);
        answer = reinterpret_cast<const void*>(function);

        // Moving transfers the one load, so first becomes empty and moved finds the same address.
        platform::LoadedModule moved = std::move(first); // one load, now owned by `moved`
        EXPECT_FALSE(first);
        EXPECT_EQ(moved.Find<int (*)()>("ModuleProbeAnswer"), function);
        platform::LoadedModule second("ModuleOwnerProbe.dll");
        // Move assignment frees the load second held and takes over the first. The library stays
        // mapped because that load is still owned.
        second = std::move(moved); // frees the second load, takes the first
        EXPECT_TRUE(Loaded(answer));
    }
    // Leaving the scope destroys moved, which was emptied, and second, the last owner, whose
    // destructor frees the load.
    EXPECT_FALSE(Loaded(answer)) << "freed with its last owner";

    platform::LoadedModule freedEarly("ModuleOwnerProbe.dll");
    ASSERT_TRUE(freedEarly);
    answer = reinterpret_cast<const void*>(freedEarly.Find<int (*)()>("ModuleProbeAnswer"));
    // Free releases the load before destruction and leaves the owner empty, so the destructor has
    // nothing left to free.
    freedEarly.Free();
    EXPECT_FALSE(freedEarly);
    EXPECT_FALSE(Loaded(answer));

    // A failed load gives an empty owner with a null Get, and the loader's message stays readable.
    platform::LoadedModule missing("NoSuchLibrary.dll");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Get(), nullptr);
    EXPECT_NE(platform::LastModuleError().find("NoSuchLibrary"), std::string::npos);
}

TEST(Module, ExecutableDirectoryHoldsTheTest)
{
    // The folder must be absolute and have no trailing slash, because callers above append "/" and
    // a file name to it.
    std::string folder = platform::ExecutableDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
}

} // namespace
