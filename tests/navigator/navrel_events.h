/*
 * Pairs the name of each argument-less navigator signal with its member pointer, so that one loop
 * can connect to them all; SequenceLog walks the table this way and logs the name whenever its
 * signal fires.
 */
#pragma once
// The navigator's sixteen events without arguments, by name, for tests that hook every one.
#include "navigator/navrel.h"

#include <array>
#include <utility>

namespace navtest {

using NavrelEvent = void (navigator::Navrel::*)();

// The size is part of the type: a seventeenth entry does not compile, but a missing one does and
// leaves a null name and null signal at the end.
inline const std::array<std::pair<const char*, NavrelEvent>, 16>& navrelEvents() {
    using navigator::Navrel;
    static const std::array<std::pair<const char*, NavrelEvent>, 16> events{{
        {"BeforeMoveNext", &Navrel::BeforeMoveNext}, {"AfterMoveNext", &Navrel::AfterMoveNext},
        {"BeforeMovePrevious", &Navrel::BeforeMovePrevious}, {"AfterMovePrevious", &Navrel::AfterMovePrevious},
        {"BeforeMoveLast", &Navrel::BeforeMoveLast}, {"AfterMoveLast", &Navrel::AfterMoveLast},
        {"BeforeMoveFirst", &Navrel::BeforeMoveFirst}, {"AfterMoveFirst", &Navrel::AfterMoveFirst},
        {"AfterDelete", &Navrel::AfterDelete}, {"BeforeDelete", &Navrel::BeforeDelete},
        {"BeforeUpdate", &Navrel::BeforeUpdate}, {"AfterUpdate", &Navrel::AfterUpdate},
        {"BeforeAdd", &Navrel::BeforeAdd}, {"AfterAdd", &Navrel::AfterAdd},
        {"BeforeEdit", &Navrel::BeforeEdit}, {"AfterEdit", &Navrel::AfterEdit},
    }};
    return events;
}

}  // namespace navtest
