// jubhost: runs one framework component outside the instructor station.
//
//   jubhost [--period MS] COMPONENT KEY  < commands
//
// Loads COMPONENT (a library file name), creates the component with the configuration key KEY
// and reads commands, one a line, from standard input; `help` lists them (kCommands below).
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "framework/ComponentHost.h"
#include "framework/SimulationStore.h"
#include "platform/Numbers.h"

namespace {

using framework::Scope;

struct CommandHelp {
    const char* usage;
    const char* what;
};

// Every command, as help shows it.
constexpr CommandHelp kCommands[] = {
    {"define NAME TYPE [COUNT]", "define a simulation variable of TYPE (2 or 4 whole number, 6 float, 7 double, "
                                 "8 bool, 9 text) with COUNT elements (default 1)"},
    {"define-local NAME TYPE [COUNT]", "the same for a local variable"},
    {"set NAME[INDEX] VALUE", "queue VALUE (the rest of the line) for element INDEX (default 0); get shows it "
                              "after the next update cycle (cycles run once configured)"},
    {"set-local NAME[INDEX] VALUE", "the same for a local variable"},
    {"get NAME[INDEX]", "print the value of element INDEX (default 0); empty when there is no such variable"},
    {"get-local NAME[INDEX]", "the same for a local variable"},
    {"configure", "configure the component and start the update cycles (every --period MS, default 100)"},
    {"wait MS", "sleep MS milliseconds"},
    {"journal", "print the writes the component made so far"},
    {"help", "print this list"},
    {"quit", "stop and unload the component, as the end of input does"},
};

// %-31s pads each usage past the longest, "define-local NAME TYPE [COUNT]" at 30 characters, so
// the descriptions line up.
void PrintHelp()
{
    for (const CommandHelp& command : kCommands)
        std::printf("%-31s %s\n", command.usage, command.what);
}

// "NAME[3]" -> ("NAME", 3); a name without a trailing index gives element 0.
std::pair<std::string, unsigned> SplitElement(const std::string& text)
{
    // Uses the last '[', never the first character, so "[3]" stays a name. If platform::WholeInt
    // rejects the bracketed text or it is negative, all the text is the name: "speed[2]" gives
    // ("speed", 2), "speed[x]" gives ("speed[x]", 0).
    auto open = text.rfind('[');
    if (open != std::string::npos && open > 0 && text.back() == ']') {
        int index = 0;
        if (platform::WholeInt(text.substr(open + 1, text.size() - open - 2), index) && index >= 0)
            return {text.substr(0, open), static_cast<unsigned>(index)};
    }
    return {text, 0};
}

// Drops just the one space after the target, keeping the rest as typed: "set msg hello world"
// gives "hello world".
std::string RestOfLine(std::istringstream& in)
{
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest.front() == ' ')
        rest.erase(0, 1);
    return rest;
}

int Usage()
{
    std::fprintf(stderr, "usage: jubhost [--period MS] COMPONENT KEY < commands\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int period = 100;
    int arg = 1;
    // --period counts only as the first argument and needs a whole number of at least 1; exactly
    // COMPONENT and KEY must follow.
    if (arg + 1 < argc && std::string(argv[arg]) == "--period") {
        if (!platform::WholeInt(argv[arg + 1], period) || period < 1)
            return Usage();
        arg += 2;
    }
    if (argc - arg != 2)
        return Usage();

    framework::ComponentHost host;
    if (!host.Load(argv[arg], argv[arg + 1])) {
        std::fprintf(stderr, "jubhost: %s\n", host.LastError().c_str());
        return 1;
    }

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        // A trailing -local picks the local scope and is cut off, so define-local runs the define
        // branch; a bare "-local" becomes empty and is skipped.
        Scope scope = command.ends_with("-local") ? Scope::Local : Scope::Simulation;
        if (command.ends_with("-local"))
            command.resize(command.size() - 6);

        // Also skips lines whose first word starts with #.
        if (command.empty() || command[0] == '#') {
            continue;
        } else if (command == "define") {
            std::string name;
            long type = 0;
            // A missing or unreadable TYPE leaves 0, which the store turns into type 4, and leaves
            // the stream failed, so count falls back to 1.
            unsigned count = 1;
            in >> name >> type;
            if (!(in >> count))
                count = 1;
            if (!framework::DefineVariable(scope, name, type, count))
                std::fprintf(stderr, "jubhost: cannot define %s\n", name.c_str());
        } else if (command == "set") {
            std::string target;
            in >> target;
            auto [name, element] = SplitElement(target);
            // Fails for an unknown name or an element past the variable's count.
            if (!framework::SetVariable(scope, name, RestOfLine(in), element))
                std::fprintf(stderr, "jubhost: no variable %s\n", target.c_str());
        } else if (command == "get") {
            std::string target;
            in >> target;
            auto [name, element] = SplitElement(target);
            // Prints the target as typed, brackets included.
            std::printf("%s=%s\n", target.c_str(), framework::ReadVariable(scope, name, element).c_str());
        } else if (command == "configure") {
            // A repeated configure reruns InitializeComponentConfig and restarts the worker.
            host.Configure();
            host.StartUpdates(std::chrono::milliseconds(period));
        } else if (command == "wait") {
            int ms = 0;
            in >> ms;
            // A missing, unreadable or negative MS sleeps 0.
            std::this_thread::sleep_for(std::chrono::milliseconds(ms > 0 ? ms : 0));
        } else if (command == "journal") {
            for (const auto& w : framework::WriteJournal())
                std::printf("%s %s type=%ld offset=%ld value=%s\n", w.scope == Scope::Local ? "local" : "sim",
                            w.name.c_str(), w.type, w.arrayOffset, w.value.c_str());
        } else if (command == "help") {
            PrintHelp();
        } else if (command == "quit") {
            break;
        } else {
            std::fprintf(stderr, "jubhost: unknown command %s\n", command.c_str());
        }
        // Flushed per command so a reader on a pipe sees each answer before the next command;
        // skipped lines do not flush.
        std::fflush(stdout);
    }
    // Reached on quit and at end of input.
    host.Unload();
    return 0;
}
