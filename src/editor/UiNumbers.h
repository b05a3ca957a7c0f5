#pragma once

// Numbers in UI description values, read as the C library reads them in the "C" locale and
// never depending on the host process's locale. Texts are zero-terminated.

// An integer as strtol(text, nullptr, 10) reads it: leading blanks, an optional sign, decimal
// digits up to the first other character; no digits give 0. Saturates at the int range.
int readInteger(const char* text);

// A real as atof reads it: "." is the decimal separator, an exponent may follow; no number
// gives 0. NaN also gives 0, so no definition can carry it.
float readReal(const char* text);

// Up to four integers as sscanf(text, "%d,%d,%d,%d", ...) reads them: each may have leading
// blanks and a sign, and the next one must follow right after a comma. Stores the numbers read
// into values (the others are left alone) and answers how many were read. Saturates like
// readInteger.
int readFourIntegers(const char* text, int (&values)[4]);
