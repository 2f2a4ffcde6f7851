#pragma once
// Whatever shows the text screen to the player.

namespace problemas {

class TextScreen;

class Display {
 public:
  virtual ~Display() = default;
  // Shows the screen's cells and its cursor.
  virtual void Present(const TextScreen& screen) = 0;
};

}  // namespace problemas
