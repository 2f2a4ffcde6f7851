#include "platform/real/state_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace problemas {

namespace {

// Far beyond any state this game writes; a larger file is not one.
constexpr std::size_t kLargestState = 64 * 1024;

std::string Problem(int error) { return std::strerror(error); }

// The folder and every missing folder above it, made only for their owner, as the XDG rules ask of the
// state home.
std::string MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return part + ": " + Problem(errno);
    if (slash == std::string::npos) return {};
  }
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A writer killed between its temporary file and the rename leaves the file behind: dropped once its
// process is gone. A live one (another copy of the game writing now) keeps its own.
void DropTemporariesOfTheDead(const std::string& folder) {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with("state.") || !name.ends_with(".new")) continue;
    const std::string digits(name.substr(6, name.size() - 10));
    char* end = nullptr;
    const long pid = std::strtol(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0' || pid <= 0) continue;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) unlink((folder + "/" + std::string(name)).c_str());
  }
  closedir(listing);
}

}  // namespace

std::string StateFolderFrom(const char* xdg_state_home, const char* home) {
  if (xdg_state_home != nullptr && xdg_state_home[0] == '/') return std::string(xdg_state_home) + "/problemas";
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/problemas";
  return {};
}

std::string StateFolder() { return StateFolderFrom(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")); }

StateFile::StateFile(std::string folder)
    : folder_(std::move(folder)), path_(folder_.empty() ? "" : folder_ + "/state") {}

std::string StateFile::Where() const { return path_.empty() ? "the state folder" : path_; }

KeptText::Reading StateFile::Read() {
  Reading reading;
  if (path_.empty()) return reading;
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // No such file, or no such folder (a plain file where one of the folders should be): nothing kept.
    if (errno == ENOENT || errno == ENOTDIR) return reading;
    reading.outcome = Reading::Outcome::kFailed;
    reading.problem = Problem(errno);
    return reading;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    reading.outcome = Reading::Outcome::kFailed;
    reading.problem = "not a regular file";
    close(fd);
    return reading;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reading.outcome = Reading::Outcome::kFailed;
      reading.problem = Problem(errno);
      close(fd);
      return reading;
    }
    if (got == 0) break;
    reading.text.append(buffer, static_cast<std::size_t>(got));
    if (reading.text.size() > kLargestState) break;
  }
  close(fd);
  reading.outcome = Reading::Outcome::kRead;
  return reading;
}

std::string StateFile::Write(std::string_view text) {
  if (path_.empty()) return "neither XDG_STATE_HOME nor HOME names a folder";
  if (std::string problem = MakeFolders(folder_); !problem.empty()) return problem;
  DropTemporariesOfTheDead(folder_);
  const std::string temporary = path_ + "." + std::to_string(getpid()) + ".new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return folder_ + ": " + Problem(errno);
  // On the disk before it takes the old one's name, so that a power cut cannot leave the name on nothing.
  if (!WriteAll(fd, text) || fsync(fd) != 0) {
    const int error = errno;
    close(fd);
    unlink(temporary.c_str());
    return temporary + ": " + Problem(error);
  }
  close(fd);
  if (rename(temporary.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return Problem(error);
  }
  // The rename itself on the disk.
  if (const int folder = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return {};
}

std::string StateFile::SetAside(std::string& problem) {
  problem.clear();
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path_ + ".bad-" + stamp;
  for (int n = 1; n < 100; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    struct stat status {};
    if (lstat(aside.c_str(), &status) == 0) continue;
    if (rename(path_.c_str(), aside.c_str()) != 0) {
      problem = Problem(errno);
      return {};
    }
    return aside;
  }
  problem = "every name for it is taken";
  return {};
}

std::string StateFile::Forget() {
  if (path_.empty() || unlink(path_.c_str()) == 0 || errno == ENOENT) return {};
  return Problem(errno);
}

}  // namespace problemas
