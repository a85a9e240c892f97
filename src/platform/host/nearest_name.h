#pragma once
// The known name a misspelt one most likely meant ("NomeBD" for "NomeDB", "Stlye" for "Style"),
// for messages that say "did you mean ...?".
#include <QString>
#include <QStringList>

namespace platform {

// Edits that turn one name into the other, letter case aside: a letter added, dropped,
// changed, or two neighbours swapped.
int nameDistance(const QString& a, const QString& b);

// The name of `known` closest to `name`, when it is close enough to be a typing mistake (about
// one edit in three letters); empty when none is, or when `name` is one of them.
QString nearestName(const QString& name, const QStringList& known);

}  // namespace platform
