// The pictures of the simulated exam: its login and candidate screens and the exam window.
#pragma once

#include "kit.h"

namespace kv::paint {

void paintExamScreens(Album& album);
void paintExamWindow(Album& album);

}  // namespace kv::paint
