#pragma once
// The navigator's texts are written in Italian, as its users read them unless the application
// asks for its own language (Navrel::setUsesApplicationLanguage). Each one is either passed to
// Navrel::tx() or, in a table, marked with TX_NOOP and passed to tx() where it is shown; the
// translations (translations/navrel_<language>.ts) are keyed by the Italian text itself.
#define TX_NOOP(italian) italian
