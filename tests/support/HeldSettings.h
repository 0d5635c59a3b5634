#pragma once
// A window whose settings a test filled in itself, made to hold them as a
// user does without a meter's reply: they are exported to a parameter file
// and imported again, so each section the file holds counts as loaded (a
// section the mirror holds nothing of stays not held, as after any
// import). The file lies in the test's folder.
#include "support/TestEnv.h"

#include <QString>

// For a test that notes its mirror loaded through the driver itself
// (NoteLoaded): a file that held the key of every field.
inline bool FileHeldEveryField(const void *) { return true; }

template <class W> void ImportOwnSettings(W &Window) {
  const QString file = TestDir() + QStringLiteral("/own-settings.pmt");
  Window.SaveParameterFile(file, false);
  Window.LoadParameterFile(file);
}
