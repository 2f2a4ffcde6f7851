#include "platform/real_clock.hpp"
#include "platform/terminal/terminal.hpp"
