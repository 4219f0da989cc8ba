#pragma once

#include <QString>

#include <chrono>

// The whole program writes u"text"_s and 20s.
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
