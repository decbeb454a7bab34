#pragma once

#include <QString>

#include <functional>

// Plays a short wave sound without waiting for it: a file, or a resource of the
// program (":/..."). Notifications and note alarms use it.
namespace zv::notify {

// Starts the sound and returns at once. The desktop's sound player command
// ("paplay" or "aplay") plays it when one is installed; otherwise the system bell
// rings. A resource is first copied to the temporary folder, since the player
// needs a file. Never raises.
void playSound(const QString& soundFile);

// Installs a player in place of the real one (for tests) and answers the one it
// replaced; an empty player restores the real one.
using SoundPlayer = std::function<void(const QString& soundFile)>;
SoundPlayer setSoundPlayer(SoundPlayer player);

} // namespace zv::notify
