/*
 * Passes standard input on, one blocking read per byte.
 */
#include "platform/terminal/stdin_keyboard.hpp"

#include <unistd.h>

#include <cstdlib>

namespace problemas {

std::uint8_t StdinKeyboard::ReadByte() {
  unsigned char byte = 0;
  // End of input or a failed read exits with status 0.
  if (read(STDIN_FILENO, &byte, 1) != 1) std::exit(0);
  return byte;
}

}  // namespace problemas
