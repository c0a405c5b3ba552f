#include "platform/vision/tesseract/detail/EngineThread.h"

#include <omp.h>

namespace platform::vision {

void keepEngineOnThisThread() { omp_set_max_active_levels(0); }

}  // namespace platform::vision
