// jubpanel: a control panel on a pseudo-terminal, for running the component by hand.
//
// Prints the device to configure as the component's "SerialPort", then shows the panel's
// screen (16 rows of 32 columns, reverse video as on the panel) and sends what is typed as
// key presses: digits, Enter (CR), Esc, and Ctrl-Q .. Ctrl-U for F1 .. F5. Ctrl-C ends it.
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "platform/Utf16.h"
#include "simpanel/SimulatedPanel.h"

namespace {

volatile std::sig_atomic_t g_quit = 0;

void OnInterrupt(int) { g_quit = 1; }

void Draw(const simpanel::PanelScreen& screen)
{
    std::string out = "\x1b[H\x1b[2J+--------------------------------+\r\n";
    for (int row = 1; row <= simpanel::PanelScreen::kRows; ++row) {
        std::string text = screen.Row(row), mask = screen.ReverseMask(row);
        out += "|";
        for (int c = 0; c < simpanel::PanelScreen::kColumns; ++c) {
            bool cursor = screen.CursorShown() && row == screen.CursorRow() && c + 1 == screen.CursorColumn();
            bool reverse = mask[static_cast<size_t>(c)] == 'R';
            out += reverse || cursor ? "\x1b[7m" : "";
            out += cursor ? "\x1b[4m" : "";
            out += platform::FromWindows1252(text.substr(static_cast<size_t>(c), 1)); // the panel's 8-bit text
            out += reverse || cursor ? "\x1b[0m" : "";
        }
        out += "|\r\n";
    }
    out += "+--------------------------------+\r\nkeys: 0-9, Enter, Esc, Ctrl-Q..Ctrl-U = F1..F5; Ctrl-C quits\r\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

} // namespace

int main()
{
    simpanel::SimulatedPanel panel;
    std::printf("panel device: %s\n", panel.DevicePath().c_str());
    std::fflush(stdout);

    termios saved{};
    bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios raw = saved;
        raw.c_lflag &= ~(ICANON | ECHO);
        raw.c_iflag &= ~(IXON | ICRNL);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);

    std::size_t shown = 0;
    while (!g_quit) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (::poll(&in, 1, 100) > 0) {
            char keys[64];
            ssize_t n = ::read(STDIN_FILENO, keys, sizeof keys);
            if (n <= 0)
                break;
            panel.Press(std::string(keys, static_cast<size_t>(n)));
        }
        std::size_t received = panel.ReceivedCount();
        if (received != shown && terminal) {
            shown = received;
            Draw(panel.Screen());
        }
    }
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::printf("\n");
    return 0;
}
