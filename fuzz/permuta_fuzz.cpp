// Permuta under arbitrary keys: the five blocks intact (each small block on one place, each big block on
// two neighbouring places of one row), nothing on places 0 and 27, the lifted row empty unless a pair is
// held; the driver returns solved only with the blocks swapped in 9 lowerings or fewer (F2 and "S" leave
// it unsolved).

#include <array>

#include "fuzz_support.hpp"
#include "problems/permuta/permuta_driver.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace problemas;
  fuzz::FuzzRun run(data, size);
  PermutaDriver driver(run.pc);
  const PermutaBoard& board = driver.State();
  bool set_up = false;  // the first instruction page comes before the blocks
  const auto check = [&] {
    constexpr std::string_view kBlocks = "12389";
    std::array<int, 5> count{};
    std::array<int, 5> first_row{}, first_place{};
    int unset = 0, lifted = 0;
    for (int row = PlaceRows::kLiftedRow; row <= PlaceRows::kFloorRow; ++row) {
      for (int place = PlaceRows::kFirstPlace; place <= PlaceRows::kLastPlace; ++place) {
        const char c = board.BlockRows()(row, place);
        if (c == '\0') {
          ++unset;
          continue;
        }
        if (c == ' ') continue;
        const std::size_t block = kBlocks.find(c);
        fuzz::Require(block != std::string_view::npos, "a place holds a blank or a block");
        fuzz::Require(place != PlaceRows::kFirstPlace && place != PlaceRows::kLastPlace, "nothing on places 0 and 27");
        lifted += row == PlaceRows::kLiftedRow;
        if (count[block]++ == 0) {
          first_row[block] = row;
          first_place[block] = place;
        } else {
          fuzz::Require(IsBigBlock(c), "each small block on one place");
          fuzz::Require(row == first_row[block] && place == first_place[block] + 1,
                        "each big block on two neighbouring places of one row");
        }
      }
    }
    set_up = set_up || unset == 0;
    if (!set_up) {
      fuzz::Require(unset == 2 * PlaceRows::kPlaceCount, "the rows untouched before the first attempt");
      return;
    }
    fuzz::Require(unset == 0, "every place set");
    for (std::size_t block = 0; block < kBlocks.size(); ++block) {
      fuzz::Require(count[block] == (block < 3 ? 1 : 2), "five blocks, none lost or doubled");
    }
    fuzz::Require(board.PairHeld() || lifted == 0, "the lifted row empty unless a pair is held");
    fuzz::Require(board.CursorRow() == PlaceRows::kLiftedRow || board.CursorRow() == PlaceRows::kFloorRow,
                  "the cursor on a row");
    fuzz::Require(board.CursorPlace() >= PlaceRows::kFirstPlace && board.CursorPlace() <= PlaceRows::kLastPlace,
                  "the cursor on a place");
    fuzz::Require(board.PairMoveCount() >= 0 && board.PairMoveCount() <= kLoweringLimit + 1,
                  "lowerings within the limit");
  };
  ProblemEnd end = ProblemEnd::kLeft;
  if (run.Run(check, [&] { end = driver.Run(); }) && end == ProblemEnd::kSolved) {
    check();
    fuzz::Require(board.PermutaSolved(), "returns only with the blocks swapped");
    fuzz::Require(board.PairMoveCount() <= kMostLoweringsForSolution, "returns only within 9 lowerings");
  }
  return 0;
}
