// Rainhas under arbitrary keys: FreeCount is the number of free squares, the queen count the number of
// queens, every square free, attacked or a queen as the queens' lines make it, the selection on the board;
// the driver returns solved only with five queens dominating the board (F2 and "S" leave it unsolved).

#include <array>
#include <cstdlib>
#include <utility>

#include "fuzz_support.hpp"
#include "problems/rainhas/rainhas_driver.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace problemas;
  fuzz::FuzzRun run(data, size);
  RainhasDriver driver(run.pc);
  const QueenBoard& board = driver.State();
  int checked_queens = -1, checked_free = -1;  // the board the attacks were last worked out for
  const auto check = [&] {
    int free_squares = 0, queens = 0;
    for (int row = 1; row <= QueenBoard::kSize; ++row) {
      for (int column = 1; column <= QueenBoard::kSize; ++column) {
        free_squares += board.Square(row, column) == kFreeSquare;
        queens += board.Square(row, column) == kQueenSquare;
      }
    }
    fuzz::Require(board.FreeCount() == free_squares, "FreeCount equal to the free squares");
    fuzz::Require(driver.QueenCount() == queens, "QueenCount equal to the queens");
    fuzz::Require(driver.SelectedRow() >= 1 && driver.SelectedRow() <= QueenBoard::kSize && driver.SelectedCol() >= 1 &&
                      driver.SelectedCol() <= QueenBoard::kSize,
                  "the selection on the board");
    // The attacks follow from the queens alone, however they were placed and taken away. Worked out again
    // whenever a queen came or went (the counts change), which keeps the fuzzer fast.
    if (queens == checked_queens && free_squares == checked_free) return;
    checked_queens = queens;
    checked_free = free_squares;
    std::array<std::pair<int, int>, QueenBoard::kSize * QueenBoard::kSize> queen_squares{};
    std::size_t placed = 0;
    for (int row = 1; row <= QueenBoard::kSize; ++row) {
      for (int column = 1; column <= QueenBoard::kSize; ++column) {
        if (board.Square(row, column) == kQueenSquare) queen_squares[placed++] = {row, column};
      }
    }
    for (int row = 1; row <= QueenBoard::kSize; ++row) {
      for (int column = 1; column <= QueenBoard::kSize; ++column) {
        if (board.Square(row, column) == kQueenSquare) continue;
        bool attacked = false;
        for (std::size_t q = 0; q < placed && !attacked; ++q) {
          const auto [r, c] = queen_squares[q];
          attacked = r == row || c == column || std::abs(r - row) == std::abs(c - column);
        }
        fuzz::Require(board.Square(row, column) == (attacked ? kAttackedSquare : kFreeSquare),
                      "each square attacked exactly when a queen's line crosses it");
      }
    }
  };
  ProblemEnd end = ProblemEnd::kLeft;
  if (run.Run(check, [&] { end = driver.Run(); }) && end == ProblemEnd::kSolved) {
    check();
    fuzz::Require(board.FreeCount() == 0 && driver.QueenCount() == 5, "returns only with five queens dominating");
  }
  return 0;
}
