#pragma once
// The Travessia driver's object: what RunTravessia plays, with read-only access to the crossing for
// checks from outside the play loop (fuzzers, tests). The menu knows only RunTravessia.

#include <cstdint>
#include <string_view>

#include "pc/pc.hpp"
#include "problems/travessia/crossing.hpp"

namespace problemas {

class TravessiaDriver {
 public:
  explicit TravessiaDriver(Pc& pc) : pc_(pc), crossing_(pc) {}

  // Returns once everybody stands on the right bank; an overloaded boat starts it all again.
  void Run();

  const Crossing& State() const { return crossing_; }

 private:
  void ShowTravessiaPage();
  void LoadBoat();
  void CheckCrossing();
  void AskPrompt(std::string_view prompt);

  Pc& pc_;
  Crossing crossing_;
  std::uint8_t key_ = '1';     // the last key of the loading turn
  bool just_crossed_ = false;  // until the read after a crossing, which tells it
  int stepped_out_ = 0;        // who left the boat, until the read after it, which tells it; 0: nobody
};

}  // namespace problemas
