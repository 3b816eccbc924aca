#pragma once
// What the widget benchmarks share: a generated shop per size, and the program around the run.
#include <functional>

namespace BenchShop {

// Connects to the shop of the given size: one program home and SQLite database per size, made on
// first use (schema, then `fill` inside one transaction) and kept for the whole run.
void Use(int size, const std::function<void()>& fill);

// Runs the registered benchmarks inside an offscreen QApplication, then closes the database.
int RunWithWidgets(int argc, char** argv);

}  // namespace BenchShop
