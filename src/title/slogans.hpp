#pragma once
// The two slogans of the title screen: one spelled letter by letter out of an alphabet row, one slid in
// from the right edge.

#include <string_view>

#include "pc/pc.hpp"
#include "platform/translation.hpp"

namespace problemas {

// Each ends in a blank and the marker "#"; the marker is never shown. Both are translated where they are
// drawn, and the animations run on the translation: every letter spelled takes its 125 ms, every
// character slid (the closing blank too) its sweep of 68 - p steps.
// TRANSLATORS: the title's spelled slogan, row 10 from column 12, as wide as the logo under it: width 56
// with the closing " #". Capitals and signs only: each letter travels from its own cell of an alphabet
// row A to Z, the rest from a "?" after it.
inline constexpr std::string_view kSpelledSlogan = Translatable("PENSAR E' A NOSSA PROFISSAO #");
// TRANSLATORS: the title's slogan slid in from the right, row 12 from column 12, as wide as the logo
// under it: width 56 with the closing " #".
inline constexpr std::string_view kSlidSlogan = Translatable("DEIXE-NOS PENSAR POR VOCE #");

// Draws the spelled slogan ("PENSAR E' A NOSSA PROFISSAO" on row 10, columns 12 to 38) in green; leaves
// light grey and the speaker off. Row 1, where the letters come from, is left blank.
void SpellSlogan(Pc& pc);
// Draws the slid slogan ("DEIXE-NOS PENSAR POR VOCE" on row 12, columns 12 to 36) in light red; leaves
// light grey and the speaker off.
void SlideInSlogan(Pc& pc);

// The pitch of the letter at slogan position p while it travels: a sine around 600 Hz.
double SpellTone(int p);

}  // namespace problemas
