#include "platform/real/real_clock.hpp"
#include "platform/terminal/terminal.hpp"
