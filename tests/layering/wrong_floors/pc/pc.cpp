#include "platform/text_screen.hpp"
#include "title/slogans.hpp"
