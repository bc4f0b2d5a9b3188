// Runs a command as an interactive shell runs a job in the foreground: in a process group of its
// own, with every signal at its default action and none blocked, and says how it ended, which a
// shell's exit status cannot tell (128 + N is also an ordinary exit status).
//   wait_status <report file> <command> [args...]
// The report: "started PID" once the command runs (PID also names its process group), then
// "exited N" or "killed by signal N".
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: wait_status <report file> <command> [args...]\n", stderr);
        return 2;
    }
    std::FILE* report = std::fopen(argv[1], "w");
    if (report == nullptr) {
        std::perror("wait_status: report file");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("wait_status: fork");
        return 2;
    }
    if (child == 0) {
        setpgid(0, 0);
        // A script's background job starts with SIGINT and SIGQUIT ignored.
        for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
            std::signal(signal, SIG_DFL);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execvp(argv[2], argv + 2);
        std::perror("wait_status: exec");
        _exit(127);
    }
    setpgid(child, child);  // either call may come first
    std::fprintf(report, "started %d\n", static_cast<int>(child));
    std::fflush(report);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("wait_status: waitpid");
            return 2;
        }
    }
    if (WIFSIGNALED(status)) {
        std::fprintf(report, "killed by signal %d\n", WTERMSIG(status));
    } else {
        std::fprintf(report, "exited %d\n", WEXITSTATUS(status));
    }
    return std::fclose(report) == 0 ? 0 : 2;
}
