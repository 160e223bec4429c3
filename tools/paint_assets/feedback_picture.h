// The error feedback window's background.
#pragma once

#include "kit.h"

namespace kv::paint {

void paintFeedbackWindow(Album& album);

}  // namespace kv::paint
