/*
 * Starts a program as a child process with its output on two pipes or on a pseudo terminal, after
 * rebuilding its environment and setting its signals and resource limits between fork and exec.
 * Fuehreaus builds argv and envp as null-terminated pointer arrays over strings that must stay
 * alive until exec. It forks, lets StarteImKind prepare the child, and has LiesBisEnde read every
 * output descriptor until it closes. Finally it reaps the child with waitpid and records the exit
 * status or signal and the elapsed time. An optional Beobachter is called between read rounds with
 * the child's pid and the text gathered so far.
 */
#include "tests/cli/Programmlauf.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tanlisten {

namespace {

[[noreturn]] void Systemfehler(const char* was) {
    // errno is read when the exception is built, so this must follow the failing call directly.
    throw std::system_error(errno, std::generic_category(), was);
}

// The caller's environment with HOME and the given variables replaced; no
// HOME at all for an empty heim.
std::vector<std::string> Laufumgebung(const std::filesystem::path& heim,
                                      const std::vector<std::string>& dazu) {
    std::vector<std::string> neu = dazu;
    neu.push_back("HOME=" + heim.string());
    std::vector<std::string> umgebung;
    for (char** eintrag = environ; *eintrag != nullptr; ++eintrag) {
        const std::string_view alt(*eintrag);
        // An entry is matched by its text up to and including the first '=', so "HOME=/a" replaces
        // "HOME=/b" but leaves "HOMEDIR=/c" alone.
        const bool ersetzt = std::any_of(neu.begin(), neu.end(), [&](const std::string& n) {
            return alt.substr(0, alt.find('=') + 1) == n.substr(0, n.find('=') + 1);
        });
        if (!ersetzt) {
            umgebung.emplace_back(alt);
        }
    }
    // HOME was pushed so that the caller's HOME was filtered out as well; dropping it now leaves
    // the child with no HOME at all.
    if (heim.empty()) {
        neu.pop_back();
    }
    umgebung.insert(umgebung.end(), neu.begin(), neu.end());
    return umgebung;
}

// The pointers point into the strings of worte, so they are valid only while worte lives
// unchanged; exec needs the trailing nullptr.
std::vector<char*> Zeiger(std::vector<std::string>& worte) {
    std::vector<char*> zeiger;
    for (std::string& wort : worte) {
        zeiger.push_back(wort.data());
    }
    zeiger.push_back(nullptr);
    return zeiger;
}

// Runs in the child after fork: only async-signal-safe calls up to exec.
[[noreturn]] void StarteImKind(const Programmlauf& lauf, char* const* argv, char* const* envp) {
    // As from a shell: no signal ignored or blocked (a test runner may have
    // inherited an ignored SIGHUP, which exec would pass on).
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) {
        sigaction(signal, &standard, nullptr);
    }
    // This runs after the defaults are restored, so a signal named both here and in the list above
    // ends up ignored.
    for (const int signal : lauf.IgnorierteSignale) {
        ::signal(signal, SIG_IGN);
    }
    sigset_t keine;
    sigemptyset(&keine);
    // An empty mask unblocks every signal the child would otherwise inherit as blocked through
    // exec.
    sigprocmask(SIG_SETMASK, &keine, nullptr);
    if (lauf.Kernabbild) {
        const rlimit grenze{RLIM_INFINITY, RLIM_INFINITY};
        if (setrlimit(RLIMIT_CORE, &grenze) != 0) {
            // Status 126 marks a failed setup, and 127 a failed exec, as a shell reports them.
            _exit(126);
        }
    }
    if (!lauf.Arbeitsordner.empty() && chdir(lauf.Arbeitsordner.c_str()) != 0) {
        _exit(126);
    }
    if (lauf.Dateigrenze) {
        const rlimit grenze{static_cast<rlim_t>(*lauf.Dateigrenze),
                            static_cast<rlim_t>(*lauf.Dateigrenze)};
        if (setrlimit(RLIMIT_FSIZE, &grenze) != 0) {
            _exit(126);
        }
    }
    if (lauf.Speichergrenze) {
        const rlimit grenze{static_cast<rlim_t>(*lauf.Speichergrenze),
                            static_cast<rlim_t>(*lauf.Speichergrenze)};
        if (setrlimit(RLIMIT_AS, &grenze) != 0) {
            _exit(126);
        }
    }
    // A program in front is looked up in PATH.
    execvpe(argv[0], argv, envp);
    _exit(127);
}

// Reads both descriptors to their end; nachRunde (if set) after each wait
// of at most 10 ms.
void LiesBisEnde(std::array<int, 2> fds, std::array<std::string*, 2> ziele,
                 const std::function<void()>& nachRunde) {
    std::array<char, 65536> puffer{};
    int offen = 0;
    for (const int fd : fds) {
        offen += fd >= 0 ? 1 : 0;
    }
    while (offen > 0) {
        if (nachRunde) {
            nachRunde();
        }
        std::array<pollfd, 2> warte{{{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}}};
        // Without an observer the poll blocks without a timeout; with one it wakes every 10 ms so
        // the observer runs even when the child is silent. poll skips slots whose descriptor is
        // negative.
        if (poll(warte.data(), warte.size(), nachRunde ? 10 : -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            Systemfehler("poll");
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i] < 0 || warte[i].revents == 0) {
                continue;
            }
            const ssize_t n = read(fds[i], puffer.data(), puffer.size());
            if (n > 0) {
                ziele[i]->append(puffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // End of file; a pseudo terminal reports EIO once the child has gone.
                close(fds[i]);
                fds[i] = -1;
                --offen;
            }
        }
    }
}

} // namespace

Programmergebnis Programmlauf::Fuehreaus() const {
    std::vector<std::string> worte = Vorprogramm;
    worte.push_back(Programm.string());
    worte.insert(worte.end(), Argumente.begin(), Argumente.end());
    const std::vector<char*> argv = Zeiger(worte);
    std::vector<std::string> umgebung = Laufumgebung(Heim, Umgebung);
    const std::vector<char*> envp = Zeiger(umgebung);

    Programmergebnis ergebnis;
    const auto anfang = std::chrono::steady_clock::now();
    pid_t kind = -1;
    std::function<void()> nachRunde;
    if (Beobachter) {
        // kind is captured by reference, so the observer sees the pid that fork stores later.
        nachRunde = [&] { Beobachter(kind, ergebnis.Meldungen); };
    }
    if (AmTerminal) {
        int terminal = -1;
        kind = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (kind < 0) {
            Systemfehler("forkpty");
        }
        if (kind == 0) {
            StarteImKind(*this, argv.data(), envp.data());
        }
        // On a terminal both streams arrive on one descriptor and go into Meldungen; the -1 slot
        // is never read.
        LiesBisEnde({terminal, -1}, {&ergebnis.Meldungen, &ergebnis.Ausgabe}, nachRunde);
    } else {
        std::array<int, 2> aus{};
        std::array<int, 2> fehler{};
        // O_CLOEXEC closes the original pipe ends at exec; the copies made by dup2 onto
        // descriptors 0, 1 and 2 stay open.
        if (pipe2(aus.data(), O_CLOEXEC) != 0 || pipe2(fehler.data(), O_CLOEXEC) != 0) {
            Systemfehler("pipe2");
        }
        kind = fork();
        if (kind < 0) {
            Systemfehler("fork");
        }
        if (kind == 0) {
            const int leer = open("/dev/null", O_RDONLY);
            if (leer < 0 || dup2(leer, STDIN_FILENO) < 0 || dup2(aus[1], STDOUT_FILENO) < 0 ||
                dup2(fehler[1], STDERR_FILENO) < 0) {
                _exit(126);
            }
            StarteImKind(*this, argv.data(), envp.data());
        }
        // The parent must drop its write ends, otherwise its reads would never see end of file.
        close(aus[1]);
        close(fehler[1]);
        LiesBisEnde({aus[0], fehler[0]}, {&ergebnis.Ausgabe, &ergebnis.Meldungen}, nachRunde);
    }

    int status = 0;
    while (waitpid(kind, &status, 0) < 0) {
        if (errno != EINTR) {
            Systemfehler("waitpid");
        }
    }
    ergebnis.Sekunden =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
    // On death by a signal, Status keeps its value of -1 and only Signal is set.
    if (WIFEXITED(status)) {
        ergebnis.Status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        ergebnis.Signal = WTERMSIG(status);
    }
    return ergebnis;
}

} // namespace tanlisten
