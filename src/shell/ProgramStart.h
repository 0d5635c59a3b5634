#pragma once
// The program body: the splash, the instance check, the main window and the
// event loop. A copy that may not run (its folder already runs, all eight
// slots are taken, or the slots cannot be read) ends after the splash
// without a message.
#include <memory>

class TFormPelora;
class TInstanceSlots;

// The steps after the splash: decides from the slots whether a copy from
// AppDir() may run and, when it may, creates the main window (which claims
// the slot). nullptr when the copy ends.
std::unique_ptr<TFormPelora> StartInstance(TInstanceSlots &Slots);

// Runs the whole program on the application object that exists; answers
// the exit code. SplashMs is how long the splash stays.
int PeloraMain(TInstanceSlots &Slots, int SplashMs);
