/*
 * Turns a run's marks and answers into a few lines of text and back, and keeps that text through
 * kept_. Recall reads it once and caches the result in remembered_; Record and Forget call Recall
 * first, so unreadable or foreign text is dealt with before anything is overwritten. Once keeping_
 * goes false, Record and Forget leave the kept text alone, and nothing here sets it true again.
 */
#include "program/run_memory.hpp"

namespace problemas {

namespace {

constexpr std::string_view kHeading = "problemas-state ";
constexpr std::size_t kProblems = 5;

std::string_view OnOff(bool on) { return on ? "on" : "off"; }

// A line as a person reads it in a notice: short, and only its printable characters.
std::string Quoted(std::string_view line) {
  std::string shown = "'";
  for (const char c : line.substr(0, 40)) shown += (c >= ' ' && c <= '~') ? c : '?';
  if (line.size() > 40) shown += "...";
  return shown + "'";
}

// Sets only the problem; kind stays at ParsedRun's default, which Recall must see as kForeign for
// the problem to reach its notice.
ParsedRun Foreign(std::string problem) {
  ParsedRun parsed;
  parsed.problem = std::move(problem);
  return parsed;
}

std::optional<bool> ParseOnOff(std::string_view value) {
  if (value == "on") return true;
  if (value == "off") return false;
  return std::nullopt;
}

// The solved problems' keys, in menu order, each once.
std::optional<std::string> ParseSolved(std::string_view value) {
  std::string marks = "12345";
  char last = '0';
  for (const char key : value) {
    // Keys must strictly rise, so "13" gives "x2x45" while "31", "11" and "0" are refused. An
    // empty value gives "12345".
    if (key <= last || key > '5') return std::nullopt;
    marks[static_cast<std::size_t>(key - '1')] = 'x';
    last = key;
  }
  return marks;
}

}  // namespace

std::string FormatRememberedRun(const RememberedRun& run) {
  std::string text(kHeading);
  text += std::to_string(kRunMemoryVersion);
  std::string solved;
  for (std::size_t k = 0; k < kProblems; ++k) {
    if (run.solved_marks[k] == 'x') solved += static_cast<char>('1' + k);
  }
  // With nothing solved the line is a bare "solved", as the parser refuses the name followed by a
  // space and no keys. Marks "x23x5" give "solved 14".
  text += solved.empty() ? "\nsolved" : "\nsolved " + solved;
  text += "\nsound ";
  text += OnOff(run.sound_on);
  text += "\ncolour ";
  text += OnOff(run.colour_on);
  text += '\n';
  return text;
}

ParsedRun ParseRememberedRun(std::string_view text) {
  const std::size_t heading_end = text.find('\n');
  const std::string_view heading = text.substr(0, heading_end);
  if (!heading.starts_with(kHeading)) return Foreign("it does not begin with '" + std::string(kHeading) + "N'");
  const std::string_view version_text = heading.substr(kHeading.size());
  int version = 0;
  for (const char digit : version_text) {
    // The size test comes before the multiplication, so version never passes 1000009 and the int
    // cannot overflow.
    if (digit < '0' || digit > '9' || version > 100000) return Foreign("its version is " + Quoted(version_text));
    version = version * 10 + (digit - '0');
  }
  if (version_text.empty() || version == 0) return Foreign("its version is " + Quoted(version_text));
  // Returned before the other lines are looked at, since a newer version may lay them out
  // differently.
  if (version > kRunMemoryVersion) {
    ParsedRun newer;
    newer.kind = ParsedRun::Kind::kNewer;
    newer.version = version;
    return newer;
  }
  std::optional<std::string> marks;
  std::optional<bool> sound;
  std::optional<bool> colour;
  std::string_view rest = heading_end == std::string_view::npos ? std::string_view() : text.substr(heading_end + 1);
  for (int number = 2; !rest.empty(); ++number) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::size_t space = line.find(' ');
    const std::string_view name = line.substr(0, space);
    const std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    const std::string where = "line " + std::to_string(number) + " is " + Quoted(line);
    // The lines may come in any order, but a name seen twice fails its !marks, !sound or !colour
    // test and ends in the last branch as foreign.
    if (name == "solved" && !marks) {
      marks = ParseSolved(value);
      if (!marks || (space != std::string_view::npos && value.empty())) return Foreign(where);
    } else if (name == "sound" && !sound) {
      sound = ParseOnOff(value);
      if (!sound) return Foreign(where);
    } else if (name == "colour" && !colour) {
      colour = ParseOnOff(value);
      if (!colour) return Foreign(where);
    } else {
      return Foreign(where);
    }
  }
  if (!marks || !sound || !colour) {
    return Foreign(std::string("it has no '") + (!marks ? "solved" : !sound ? "sound" : "colour") + "' line");
  }
  ParsedRun parsed;
  parsed.kind = ParsedRun::Kind::kRun;
  parsed.version = version;
  parsed.run = {*marks, *sound, *colour};
  return parsed;
}

// A problem solved in either stays solved: "x2345" and "12x45" give "x2x45". Both need at least
// five characters.
std::string JoinedMarks(std::string_view marks, std::string_view more) {
  std::string joined(marks);
  for (std::size_t k = 0; k < kProblems; ++k) {
    if (more[k] == 'x') joined[k] = 'x';
  }
  return joined;
}

std::optional<RememberedRun> RunMemory::Recall() {
  if (recalled_) return remembered_;
  // Set before the read, so a failure is neither retried nor noticed twice.
  recalled_ = true;
  KeptText::Reading reading = kept_.Read();
  const std::string where = kept_.Where();
  std::string why;
  if (reading.outcome == KeptText::Reading::Outcome::kAbsent) return std::nullopt;
  if (reading.outcome == KeptText::Reading::Outcome::kFailed) {
    why = "could not be read (" + reading.problem + ")";
  } else {
    const ParsedRun parsed = ParseRememberedRun(reading.text);
    switch (parsed.kind) {
      case ParsedRun::Kind::kRun: remembered_ = parsed.run; return remembered_;
      case ParsedRun::Kind::kNewer:
        keeping_ = false;
        Notice(where + " was written by a newer problemas (its state version " + std::to_string(parsed.version) +
               "): left as it is, and this run is not remembered");
        return std::nullopt;
      case ParsedRun::Kind::kForeign: why = "is not a state this game wrote: " + parsed.problem; break;
    }
  }
  std::string problem;
  const std::string aside = kept_.SetAside(problem);
  if (problem.empty()) {
    Notice(where + " " + why + "; it was set aside as " + aside + " and a new one is kept");
  } else {
    // The old text is still in place, so writing now would destroy it.
    keeping_ = false;
    Notice(where + " " + why + ", and could not be set aside (" + problem +
           "): left as it is, and this run is not remembered");
  }
  return std::nullopt;
}

void RunMemory::Record(const RememberedRun& run) {
  Recall();
  RememberedRun joined = run;
  // Only the marks are merged; sound and colour come from the new run. A game begun afresh thus
  // keeps the problems solved earlier.
  if (remembered_) joined.solved_marks = JoinedMarks(run.solved_marks, remembered_->solved_marks);
  if (remembered_ == joined) return;
  Keep(joined);
}

void RunMemory::Forget() {
  Recall();
  if (!keeping_) return;
  // Without this, the next Record would merge the finished game's marks into a new one.
  remembered_.reset();
  if (const std::string problem = kept_.Forget(); !problem.empty()) {
    keeping_ = false;
    Notice("the finished game could not be forgotten in " + kept_.Where() + " (" + problem + ")");
  }
}

void RunMemory::Notice(std::string line) {
  if (listener_) listener_(line);
  notices_.push_back(std::move(line));
}

void RunMemory::Keep(const RememberedRun& run) {
  if (!keeping_) return;
  if (const std::string problem = kept_.Write(FormatRememberedRun(run)); !problem.empty()) {
    keeping_ = false;
    Notice("the run could not be kept in " + kept_.Where() + " (" + problem +
           "); the game played on without remembering it");
    return;
  }
  // Reached only after a successful write, so remembered_ matches the kept text and Record can
  // skip a write that changes nothing.
  remembered_ = run;
}

}  // namespace problemas
