#pragma once

namespace vesk::gui
{
class AudioStatus;
}

// The audio status that the program installs for the editors it shows, or null. The standalone
// program installs its own before it opens its window; the plug-ins install none.
void installAudioStatus(vesk::gui::AudioStatus* status);
