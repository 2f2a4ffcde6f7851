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
  // The program is held (a terminal too small, a hidden page) or goes on: the sound stops where the
  // program's clock stands and, let go, goes on from there.
  virtual void Hold(bool /*held*/) {}
  // The program came to its normal end: what is already sounding is played to its end (the last key's
  // click), within a bound. Destroying the speaker silences it at once.
  virtual void Finish() {}
  // The game's sound is switched on or off (the player's answer): off, nothing more will be asked of the
  // speaker, and a device may play what it has to its end and let its output rest; on, a device that has
  // no sound to give may say so.
  virtual void SetInUse(bool /*in_use*/) {}
};

}  // namespace problemas
