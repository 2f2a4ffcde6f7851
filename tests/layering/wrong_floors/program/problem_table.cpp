#include "platform/headless/headless_pc.hpp"
#include "problems/cavalos/cavalos.hpp"
