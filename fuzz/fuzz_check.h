/*
 * One macro that checks a condition in any build, prints its file, line and source text to stderr,
 * and aborts when it is false.
 */
#pragma once
// Invariant checks for the fuzz targets: active in every build type.

#include <cstdio>
#include <cstdlib>

// The do and while (false) wrapper makes the macro a single statement that needs its semicolon and
// nests safely under an unbraced if.
#define FUZZ_CHECK(condition)                                                              \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)
