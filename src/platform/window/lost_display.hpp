#pragma once
// The display's connection lost (the X server gone, the session ended): the display library would end the
// process on its own, with its own exit code and the speaker still sounding. Instead the program ends as
// on SIGHUP, after one last action.

#include <functional>

namespace problemas {

// From now on a lost connection to the window's display runs the action and ends the process with exit
// code 129, as on SIGHUP. Only the X11 display can be watched; elsewhere this does nothing.
void WatchForLostDisplay();
void StopWatchingForLostDisplay();
void SetLostDisplayAction(std::function<void()> action);

}  // namespace problemas
