#pragma once
// What a click or a tap types during a Travessia turn: a person steps in or out, the boat or the river
// sends the boat across, and the help bar's keys.

#include <string>
#include <string_view>
#include <vector>

#include "pc/pages.hpp"
#include "platform/pointer.hpp"
#include "problems/travessia/crossing.hpp"

namespace problemas {

// The key legend on the bottom row: the screen draws it, and its names are click targets. Black on
// green, unlike the other problems' bars.
inline constexpr HelpBar kTravessiaHelpBar{
    // TRANSLATORS: the help bar, row 23 from column 0, width 79; the digits 1, 2 and 3 first, then the key
    // name "SPACE - ATRAVESSAR" as translated, word for word.
    Translatable("   1,2,3 - COLOCAR/RETIRAR    SPACE - ATRAVESSAR"), colour::kBlack, colour::kGreen};
// TRANSLATORS: a key name on the help bar (row 23), exactly as the translated bar spells it.
inline constexpr std::string_view kCrossKeyName = Translatable("SPACE - ATRAVESSAR");

// The two phases of a turn, by the prompt they ask: "QUE TIRO DO BARCO ?" then "QUE PONHO NO BARCO ?".
enum class TurnPhase { kUnloading, kLoading };

// A person the rules do not move, as a player who hears the screen is told it: who is not in the boat when
// unloading, not on the boat's bank when loading ("pai não está nesta margem"), in the language of the run.
std::string TravessiaRefusalPhrase(int person, TurnPhase phase);

// Each target gives only keys the turn takes now and that do what the click means:
// - a person in the boat, while unloading: his digit (once loading has begun nobody leaves the boat);
// - a person on the bank where the boat lies: his digit while loading; while unloading, Space first, which
//   ends the unloading;
// - the boat or the river: the Spaces that end the turn and so send the boat across, unless the boat is
//   empty (it never crosses empty) and the problem is not solved;
// - the help bar's "1,2,3" and "SPACE", when the prompt takes them.
// Last come the scene's parts as a player hears them, each bank and the boat named with who is there and
// the boat with its side ("barco, na margem esquerda, com filho 1 e pai"), and the river; a click on one
// types what the targets before it give.
// Then, over the boat's cells and typing nothing, the boat's status: who is in it and where ("barco na
// margem esquerda, com pai"), or, at the first read after it crossed, the crossing ("o barco atravessa para
// a margem direita com pai").
std::vector<PointerTarget> TravessiaTargets(const Crossing& crossing, TurnPhase phase);
std::vector<PointerTarget> TravessiaTargets(const Crossing& crossing, TurnPhase phase, bool just_crossed);
// The same, at the first read after person `stepped_out` (1..3; 0: nobody) stepped out of the boat onto
// the bank where it lies: the status tells him going ("filho 2 sai do barco para a margem direita").
std::vector<PointerTarget> TravessiaTargets(const Crossing& crossing, TurnPhase phase, bool just_crossed,
                                            int stepped_out);

}  // namespace problemas
