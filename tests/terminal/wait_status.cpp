// Runs a program and tells how it ended, as a parent that waits for it sees it: "exit N" or "signal N".
// A shell's $? cannot tell an exit(130) from an ending by SIGINT; this can.
// Usage: wait_status STATUS_FILE PID_FILE PROGRAM [ARGUMENT...]
// The program starts with the default action for the ending signals, whatever this one was given.

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s STATUS_FILE PID_FILE PROGRAM [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal_number, SIG_DFL);
    execvp(argv[3], argv + 3);
    std::perror("wait_status: exec");
    _exit(127);
  }
  if (std::FILE* pid_file = std::fopen(argv[2], "w")) {
    std::fprintf(pid_file, "%d\n", static_cast<int>(child));
    std::fclose(pid_file);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 2;
  }
  std::FILE* status_file = std::fopen(argv[1], "w");
  if (status_file == nullptr) return 2;
  int shell_code = 0;
  if (WIFSIGNALED(status)) {
    std::fprintf(status_file, "signal %d\n", WTERMSIG(status));
    shell_code = 128 + WTERMSIG(status);
  } else {
    std::fprintf(status_file, "exit %d\n", WEXITSTATUS(status));
    shell_code = WEXITSTATUS(status);
  }
  std::fclose(status_file);
  return shell_code;
}
