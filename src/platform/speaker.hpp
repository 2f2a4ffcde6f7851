#pragma once
// The PC speaker: one square tone at a time.

namespace problemas {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Starts a square tone of hz hertz that sounds until replaced or stopped. hz is above 18: the caller
  // filters out the requests that the timer cannot play.
  virtual void Sound(int hz) = 0;
  virtual void NoSound() = 0;
};

}  // namespace problemas
