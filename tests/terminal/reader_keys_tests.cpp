#include "platform/terminal/reader_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_stream.hpp"
#include "platform/keyboard.hpp"
#include "platform/pc_key_codes.hpp"

namespace problemas {
namespace {

struct Read {
  std::vector<std::uint8_t> keys;
  std::vector<Reread> rereads;
};

// The chunks as the terminal's reads return them, then nothing more.
Read Feed(const std::vector<std::string>& chunks, bool utf8 = true) {
  KeyStream keys{KeyStream::kUnbounded};
  TerminalKeys translator(keys);
  Read read;
  ReaderKeys reader(
      translator, [&](Reread reread) { read.rereads.push_back(reread); }, utf8);
  for (const std::string& chunk : chunks) reader.Bytes(chunk);
  reader.Drained();
  read.keys = keys.PopAll();
  return read;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> bytes) {
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TEST(ReaderKeys, KeySequencesBecomeThePcKeysTheDrawnTerminalGives) {
  const struct {
    std::vector<std::string> chunks;
    std::vector<std::uint8_t> keys;
  } cases[] = {
      {{"1"}, Bytes({'1'})},
      {{"\r"}, Bytes({kEnter})},
      {{"\x7f"}, Bytes({kBackspace})},
      {{"\033[A", "\033[B", "\033[C", "\033[D"},
       Bytes({0, scan::kUp, 0, scan::kDown, 0, scan::kRight, 0, scan::kLeft})},
      {{"\033OA\033OD"}, Bytes({0, scan::kUp, 0, scan::kLeft})},  // the application cursor keys' form
      {{"\033[1;5C"}, Bytes({0, scan::kRight})},                  // a modifier the PC's arrows had not
      {{"\033[H\033[F\033[1~\033[4~"}, Bytes({0, scan::kHome, 0, scan::kEnd, 0, scan::kHome, 0, scan::kEnd})},
      {{"\033[2~\033[3~\033[5~\033[6~"},
       Bytes({0, scan::kInsert, 0, scan::kDelete, 0, scan::kPageUp, 0, scan::kPageDown})},
      {{"\033OP\033[15~\033[24~"}, Bytes({0, scan::kF1, 0, scan::kF1 + 4, 0, scan::kF12})},
      {{"\033[[A"}, Bytes({0, scan::kF1})},  // the Linux console's F1
      {{"\033[Z"}, Bytes({0, scan::kShiftTab})},
      {{"\033"}, Bytes({kEscape})},  // the ESC key: nothing follows
      {{"\033", "1"}, Bytes({kEscape, '1'})},
      {{"\033x"}, Bytes({kEscape, 'x'})},         // Alt with another letter, as the drawn terminal takes it
      {{"\033l"}, Bytes({kEscape, 'l'})},         // Alt without Shift: no re-reading
      {{"\033[", "B"}, Bytes({0, scan::kDown})},  // a sequence cut between two reads
      {{"\033[<0;3;4M5"}, Bytes({'5'})},          // a mouse report: no key
      {{"\033[9999~2"}, Bytes({'2'})},            // an unknown sequence, swallowed whole
      {{"\xc3", "\xa7"}, Bytes({0x87})},          // "ç" cut between two reads
      {{"\033Oq"}, Bytes({'1'})},                 // the application keypad's 1
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& chunk : c.chunks) shown += chunk + "|";
    SCOPED_TRACE(shown);
    const Read read = Feed(c.chunks);
    EXPECT_EQ(read.keys, c.keys);
    EXPECT_TRUE(read.rereads.empty());
  }
}

TEST(ReaderKeys, AltShiftLettersReReadAndNeverReachTheGame) {
  const Read read = Feed({"1\033L", "\033J2", "\033U", "\033\033J"});
  EXPECT_EQ(read.rereads,
            (std::vector<Reread>{Reread::kScreen, Reread::kBoard, Reread::kLastUtterance, Reread::kBoard}));
  // A lone ESC before a re-reading key is the ESC key.
  EXPECT_EQ(read.keys, Bytes({'1', '2', kEscape}));
}

TEST(ReaderKeys, OutsideUtf8EachByteIsACharacter) {
  // A Latin-1 "ç" is the PC's; in a UTF-8 locale the same byte starts no character and is dropped.
  EXPECT_EQ(Feed({"\xe7"}, false).keys, Bytes({0x87}));
  EXPECT_EQ(Feed({"\xe7"}, true).keys, Bytes({}));
}

}  // namespace
}  // namespace problemas
