#include "platform/audio/sdl_speaker.hpp"
#include "platform/wave/speaker_wave.hpp"
