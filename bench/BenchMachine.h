#pragma once
// BenchMachine: one line on the machine a benchmark ran on, for its report: the processor, the
// threads, the memory, the load average and the OpenGL renderer of the current context.
// Depends on OpenGL (a current context) and Linux's /proc.

#include <string>

std::string describeMachine();
