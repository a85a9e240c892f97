#pragma once
// The table the navigator's panels are measured over: "Contatti", 1,000,000 generated records
// of Italian-looking people, a third of their surnames accented (and 10,000, to show what does
// not depend on the size), made once in the temporary directory and kept for later runs.
#include <QString>

namespace panels_bench {

inline constexpr int kBig = 1000000;
inline constexpr int kSmall = 10000;

// The file of the table of `rows` records, generated when missing or of another size.
QString tablePath(int rows);
void ensureTable(int rows);

}  // namespace panels_bench
