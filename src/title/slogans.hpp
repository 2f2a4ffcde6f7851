#pragma once
// The two slogans of the title screen: one spelled letter by letter out of an alphabet row, one slid in
// from the right edge.

#include <string_view>

#include "pc/pc.hpp"

namespace problemas {

// Each ends in a blank and the marker "#"; the marker is never shown.
inline constexpr std::string_view kSpelledSlogan = "PENSAR E' A NOSSA PROFISSAO #";
inline constexpr std::string_view kSlidSlogan = "DEIXE-NOS PENSAR POR VOCE #";

// Draws "PENSAR E' A NOSSA PROFISSAO" on row 10, columns 12 to 38, in green; leaves light grey and the
// speaker off. Row 1, where the letters come from, is left blank.
void SpellSlogan(Pc& pc);
// Draws "DEIXE-NOS PENSAR POR VOCE" on row 12, columns 12 to 36, in light red; leaves light grey and the
// speaker off.
void SlideInSlogan(Pc& pc);

// The pitch of the letter at slogan position p while it travels: a sine around 600 Hz.
double SpellTone(int p);

}  // namespace problemas
