#pragma once

// Keys typed while a window gets ready. A window that sets itself up through
// messages posted to it (its record, its defaults, its lists) cannot take keys
// before they ran: a key would reach a box with no record behind it and be
// lost, or land in front of text that is set later. From the call below until
// the messages posted by then have been handled, the program holds every key
// typed (shortcuts too), then delivers them in their order to the widget that
// has the focus, one at a time with the program's own work between them, as if
// they were typed then. Keys typed meanwhile queue behind them. A key that
// opens another such window holds the keys after it until that one is ready.
namespace zv::widgets {

// Starts holding the keys, or keeps holding them until the messages posted
// from now on have been handled too.
void holdKeysUntilSettled();

// True while keys are held.
bool keysHeld();

} // namespace zv::widgets
