#include "pc/pc.hpp"
