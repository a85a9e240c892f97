#pragma once
// Typing as a person does.
#include <QLineEdit>
#include <QString>
#include <QTest>

namespace tavtest {

// Replaces what the box holds: focus it, select all, delete, type.
inline void typeOver(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

}  // namespace tavtest
