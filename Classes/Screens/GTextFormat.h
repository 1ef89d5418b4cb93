#pragma once
// Texts from the string table that stand for a printf format ("Score %d"). A translation is data,
// not code, so it is never handed to printf: each "%d" takes the next value while values remain,
// "%%" prints "%", and every other "%" prints as it stands.

#include <initializer_list>

#include "core/gmString.h"

gm::TStringBase<char> GFormatText(const gm::TStringBase<char>& format, std::initializer_list<int> values);
