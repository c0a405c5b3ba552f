#pragma once

namespace platform {

// How urgent the work of a thread is, in the platform's quality-of-service classes.
// `standard` is the class the platform calls "default".
enum class PriorityClass { unspecified, userInteractive, userInitiated, standard, utility, background };

// The class of the calling thread: a worker pool's class on its threads, whatever
// setCurrentPriorityClass() set elsewhere, else unspecified.
PriorityClass currentPriorityClass();

// Sets the class of the calling thread (the main thread sets userInteractive at start-up).
void setCurrentPriorityClass(PriorityClass priorityClass);

}  // namespace platform
