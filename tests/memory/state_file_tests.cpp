// The state file on a real disk: where it lies, a text written whole however the writer is stopped, a
// folder made for its owner alone, a folder the game may not write, a file that is not a file.

#include "platform/real/state_file.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "program/run_memory.hpp"

namespace problemas::testing {
namespace {

namespace fs = std::filesystem;

class StateFileTest : public ::testing::Test {
 protected:
  StateFileTest() {
    std::string pattern = (fs::temp_directory_path() / "problemas-state-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    folder_ = root_ + "/state home/problemas";
  }
  ~StateFileTest() override {
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }
  static std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string root_;
  std::string folder_;
};

TEST(StateFolder, IsTheXdgStateHomesOrTheHomesLocalState) {
  EXPECT_EQ(StateFolderFrom("/x/state", "/home/p"), "/x/state/problemas");
  EXPECT_EQ(StateFolderFrom(nullptr, "/home/p"), "/home/p/.local/state/problemas");
  EXPECT_EQ(StateFolderFrom("", "/home/p"), "/home/p/.local/state/problemas");
  // A relative XDG_STATE_HOME is not one.
  EXPECT_EQ(StateFolderFrom("state", "/home/p"), "/home/p/.local/state/problemas");
  EXPECT_EQ(StateFolderFrom(nullptr, nullptr), "");
  EXPECT_EQ(StateFolderFrom("rel", ""), "");
}

TEST_F(StateFileTest, AWrittenTextIsReadBackFromAFolderMadeForItsOwnerAlone) {
  StateFile file(folder_);
  EXPECT_EQ(file.Read().outcome, KeptText::Reading::Outcome::kAbsent);
  ASSERT_EQ(file.Write("one\n"), "");
  ASSERT_EQ(file.Write("two\n"), "");
  const KeptText::Reading reading = file.Read();
  EXPECT_EQ(reading.outcome, KeptText::Reading::Outcome::kRead);
  EXPECT_EQ(reading.text, "two\n");
  EXPECT_EQ(file.Where(), folder_ + "/state");
  EXPECT_EQ(Names(), std::vector<std::string>{"state"});
  for (const std::string& made : {folder_, root_ + "/state home"}) {
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }
  EXPECT_EQ(fs::status(folder_ + "/state").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(file.Forget(), "");
  EXPECT_EQ(file.Read().outcome, KeptText::Reading::Outcome::kAbsent);
  EXPECT_EQ(file.Forget(), "");
}

// A writer stopped at any moment (SIGKILL: nothing of it runs after) leaves the old text or the new one,
// whole. The writer alternates two texts of different lengths as fast as it can and is killed at a random
// moment of its work, again and again.
TEST_F(StateFileTest, AWriterKilledAtAnyMomentLeavesTheOldTextOrTheNewNeverAHalf) {
  const std::string texts[] = {FormatRememberedRun({"x2x45", true, false}),
                               FormatRememberedRun({"xxxx5", false, true}) + std::string(3000, '\n')};
  // The longer one is a broken text only to the parser; here it is simply the other whole text.
  ASSERT_EQ(StateFile(folder_).Write(texts[0]), "");
  std::mt19937 random(20240601);
  int caught_mid_work = 0;
  for (int round = 0; round < 150; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      close(ready[0]);
      StateFile file(folder_);
      for (unsigned n = 0;; ++n) {
        if (!file.Write(texts[n % 2]).empty()) _exit(3);
        if (n == 0) {
          (void)write(ready[1], "r", 1);
          close(ready[1]);
        }
      }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // The moment within a few writes' time.
    usleep(std::uniform_int_distribution<unsigned>(0, 3000)(random));
    kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed to write, status " << status;
    const KeptText::Reading reading = StateFile(folder_).Read();
    ASSERT_EQ(reading.outcome, KeptText::Reading::Outcome::kRead) << "round " << round;
    ASSERT_TRUE(reading.text == texts[0] || reading.text == texts[1])
        << "round " << round << ": " << reading.text.size() << " bytes";
    caught_mid_work += fs::exists(folder_ + "/state." + std::to_string(writer) + ".new");
  }
  // The next write drops the temporary files of writers that are gone.
  ASSERT_EQ(StateFile(folder_).Write(texts[0]), "");
  EXPECT_EQ(Names(), std::vector<std::string>{"state"});
  std::cout << caught_mid_work << " of 150 writers were killed with their temporary file written\n";
}

TEST_F(StateFileTest, ABrokenFileIsSetAsideBesideItUnderTheMomentsName) {
  fs::create_directories(folder_);
  std::ofstream(folder_ + "/state") << "rubbish";
  StateFile file(folder_);
  std::string problem;
  const std::string first = file.SetAside(problem);
  EXPECT_EQ(problem, "");
  std::ofstream(folder_ + "/state") << "more rubbish";
  const std::string second = file.SetAside(problem);
  EXPECT_EQ(problem, "");
  EXPECT_TRUE(fs::path(first).filename().string().starts_with("state.bad-")) << first;
  EXPECT_NE(first, second);
  EXPECT_EQ(Contents(first), "rubbish");
  EXPECT_EQ(Contents(second), "more rubbish");
  EXPECT_EQ(file.Read().outcome, KeptText::Reading::Outcome::kAbsent);
}

TEST_F(StateFileTest, AFolderInPlaceOfTheFileCannotBeRead) {
  fs::create_directories(folder_ + "/state");
  const KeptText::Reading reading = StateFile(folder_).Read();
  EXPECT_EQ(reading.outcome, KeptText::Reading::Outcome::kFailed);
  EXPECT_EQ(reading.problem, "not a regular file");
}

// The folder is read-only to the game: read, never written. As root (who may write anywhere) the game's
// part is played by a process that has given up root.
TEST_F(StateFileTest, AFolderTheGameMayNotWriteIsReadAndTheWriteSaysWhy) {
  fs::create_directories(folder_);
  const std::string kept = FormatRememberedRun({"x2345", true, true});
  std::ofstream(folder_ + "/state") << kept;
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(root_, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  const pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    StateFile file(folder_);
    const KeptText::Reading reading = file.Read();
    if (reading.outcome != KeptText::Reading::Outcome::kRead || reading.text != kept) _exit(11);
    const std::string problem = file.Write(FormatRememberedRun({"xx345", true, true}));
    _exit(problem == folder_ + ": Permission denied" ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(waitpid(game, &status, 0), game);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(Contents(folder_ + "/state"), kept);
}

}  // namespace
}  // namespace problemas::testing
