#pragma once

// Linked into a test program, it counts every allocation the program makes through operator
// new (plain and nothrow, single and array), on any thread.
long allocationCount();
