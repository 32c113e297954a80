#pragma once

// Each section prints its own table to stdout.
void runEngineCost (int repetitions);
void runCostOverTime();
void runEngineMemory();
