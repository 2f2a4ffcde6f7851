#include "platform/wave/speaker_wave.hpp"
#include "platform/audio/sdl_speaker.hpp"
