#include "platform/audio/silent_speaker.hpp"
