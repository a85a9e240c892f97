/*
 * Picks the known name nearest to a given one: nearestName measures candidates with nameDistance,
 * an edit-distance table kept in three rows, and takes the smallest result within a length-based
 * limit.
 */
#include "platform/host/nearest_name.h"

#include <algorithm>
#include <vector>

namespace platform {

int nameDistance(const QString& a, const QString& b) {
    const QString x = a.toCaseFolded(), y = b.toCaseFolded();
    const qsizetype n = x.size(), m = y.size();
    // Three rows of the table: two back for a swap of neighbours.
    std::vector<int> before(size_t(m) + 1), previous(size_t(m) + 1), row(size_t(m) + 1);
    for (qsizetype j = 0; j <= m; ++j) previous[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        row[0] = int(i);
        for (qsizetype j = 1; j <= m; ++j) {
            const int change = x[i - 1] == y[j - 1] ? 0 : 1;
            int d = std::min({previous[size_t(j)] + 1, row[size_t(j - 1)] + 1, previous[size_t(j - 1)] + change});
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) d = std::min(d, before[size_t(j - 2)] + 1);
            row[size_t(j)] = d;
        }
        // The finished row becomes previous and the one above it becomes before; row takes the
        // oldest buffer, which the next pass overwrites.
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return previous[size_t(m)];
}

QString nearestName(const QString& name, const QStringList& known) {
    // Six letters allow 2 edits, two letters still allow 1. Starting one above the limit lets the
    // strict test below reject farther names and keep the first of equals.
    const int allowed = std::max<int>(1, int(name.size()) / 3);
    QString best;
    int bestDistance = allowed + 1;
    for (const QString& k : known) {
        const int d = nameDistance(name, k);
        if (d == 0) return {};
        if (d < bestDistance) bestDistance = d, best = k;
    }
    return best;
}

}  // namespace platform
