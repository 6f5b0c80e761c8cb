#pragma once

// The program's message boxes behind the dialogs seam. The program installs
// them at start; tests script the dialogs instead.
namespace MessageBoxes {
void install();
}
