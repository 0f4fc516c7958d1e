// The unit that owns the precompiled GoogleTest header the test programs
// share (see QzTargets.cmake); it has no code of its own.
