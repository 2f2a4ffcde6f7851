#include "pc/pc.hpp"
#include "problems/cavalos/knight_board.hpp"
#include "problems/divisao/containers.hpp"
#include "program/main_program.hpp"
