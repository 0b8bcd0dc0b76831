#pragma once
// Marks what a shared library of the project exports; everything else stays hidden.
#define PLATFORM_EXPORT __attribute__((visibility("default")))
