#pragma once
// cardtool lernplan: the learning plan of a set, and a replay of a review log
// through the scheduler.

// argv[1] is "lernplan"; returns the exit code.
int lernplanCommand(int argc, char** argv);
